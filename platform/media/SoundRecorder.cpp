/*
 * Forwards sound recording, and the joining of a movie with a sound file, to the media module. A
 * recorder comes only from create(), which gives null when the module or its backend is
 * unavailable.
 */
#include "platform/media/SoundRecorder.h"

#include <QCoreApplication>

namespace platform {

std::unique_ptr<SoundRecorder> SoundRecorder::create(const QString& path)
{
    MediaModule* module = mediaModule();
    if (!module)
        return nullptr;
    auto backend = module->createSoundRecorder(path);
    if (!backend)
        return nullptr;
    // The constructor is private, so std::make_unique can't be used here.
    std::unique_ptr<SoundRecorder> recorder(new SoundRecorder);
    recorder->m_path = path;
    recorder->m_backend = std::move(backend);
    return recorder;
}

SoundRecorder::~SoundRecorder() = default;

// No null check is needed, as create() sets the backend before handing the recorder out.
void SoundRecorder::record() { m_backend->start(); }

void SoundRecorder::stop() { m_backend->stop(); }

bool SoundRecorder::isRecording() const { return m_backend->isRecording(); }

void joinMovieAndSound(const QString& moviePath, const QString& soundPath, const QString& outputPath, JoinDone done)
{
    MediaModule* module = mediaModule();
    if (!module) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [done] { done(false, mediaModuleMissingText()); }, Qt::QueuedConnection);
        return;
    }
    module->joinMovieAndSound(moviePath, soundPath, outputPath, std::move(done));
}

} // namespace platform
