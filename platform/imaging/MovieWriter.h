#pragma once
#include <QFile>
#include <QList>
#include <QSize>
#include <QString>

#include "platform/imaging/FilterPipeline.h"

namespace platform::imaging {

// Writes the frames a filter hands it into a movie file (Motion-JPEG in an
// AVI container) of a fixed size; frames of another size are scaled to fit.
class MovieWriter : public ImageConsumer {
public:
    MovieWriter(const QString& path, const QSize& size, int framesPerSecond = 30);
    ~MovieWriter() override;

    // Opens the file; false when it cannot be written.
    bool startRecording();
    // Completes the file (headers and index); frames after this are ignored.
    bool finishRecording();
    bool isRecording() const { return m_file.isOpen(); }
    int frameCount() const { return int(m_index.size()); }

    void receiveFrame(const QImage& frame, int inputIndex) override;

private:
    struct IndexEntry {
        quint32 offset;
        quint32 size;
    };
    QFile m_file;
    QSize m_size;
    int m_fps;
    qint64 m_moviStart = 0;
    quint32 m_largestFrame = 0;
    QList<IndexEntry> m_index;
    void writeHeaders();
};

} // namespace platform::imaging
