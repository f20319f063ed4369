#pragma once
#include <QString>
#include <memory>

#include "platform/media/MediaBackend.h"

namespace platform {

// Sound recording from the default audio input into a file. Made only where
// an audio input exists (and the media module is there).
class SoundRecorder {
public:
    static std::unique_ptr<SoundRecorder> create(const QString& path);
    ~SoundRecorder();
    void record();
    void stop();
    bool isRecording() const;
    QString path() const { return m_path; }

private:
    SoundRecorder() = default;
    QString m_path;
    std::unique_ptr<SoundRecordingBackend> m_backend;
};

// Joins the picture of a movie file and a sound file into one QuickTime
// file, without re-encoding; a missing or empty sound file gives the movie
// alone. The completion runs on the main thread.
void joinMovieAndSound(const QString& moviePath, const QString& soundPath, const QString& outputPath, JoinDone done);

} // namespace platform
