/*
 * Builds an AVI file around JPEG-compressed frames. The open file is itself the recording state:
 * startRecording opens it and writes provisional headers, receiveFrame appends one chunk per frame
 * and notes its place in m_index, and finishRecording turns that list into the index chunk,
 * rewrites the headers and closes the file. writeHeaders sets m_moviStart, the base from which
 * both the frame offsets and the size of the frame list are counted, so it has to run before any
 * frame arrives.
 */
#include "platform/imaging/MovieWriter.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>

namespace platform::imaging {

namespace {

// RIFF numbers are little-endian, so the bytes are converted explicitly and come out the same on
// any host.
void put32(QByteArray& out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}
void put16(QByteArray& out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}
void fourcc(QByteArray& out, const char* code) { out.append(code, 4); }

} // namespace

// At least one frame per second, because writeHeaders divides by m_fps.
MovieWriter::MovieWriter(const QString& path, const QSize& size, int framesPerSecond)
    : m_file(path), m_size(size), m_fps(std::max(1, framesPerSecond))
{
}

// A movie left open still gets its index and final sizes.
MovieWriter::~MovieWriter()
{
    if (isRecording())
        finishRecording();
}

// The headers have a fixed length, so they are written first with what is
// known and again, in place, when the movie ends.
void MovieWriter::writeHeaders()
{
    const quint32 frames = quint32(m_index.size());
    QByteArray h;
    fourcc(h, "RIFF");
    put32(h, 0); // patched below
    fourcc(h, "AVI ");
    fourcc(h, "LIST");
    // Each term is a part of the list: its type, then an 8-byte chunk header before every body.
    // The sum is 192 and must change with any field added below.
    put32(h, 4 + 8 + 56 + 8 + 4 + 8 + 56 + 8 + 40);
    fourcc(h, "hdrl");
    fourcc(h, "avih");
    put32(h, 56);
    // Microseconds per frame: 33333 at 30 frames per second.
    put32(h, quint32(1000000 / m_fps));
    put32(h, m_largestFrame * quint32(m_fps));
    put32(h, 0);
    put32(h, 0x10); // has an index
    put32(h, frames);
    put32(h, 0);
    put32(h, 1);
    put32(h, m_largestFrame);
    put32(h, quint32(m_size.width()));
    put32(h, quint32(m_size.height()));
    for (int i = 0; i < 4; ++i)
        put32(h, 0);
    fourcc(h, "LIST");
    put32(h, 4 + 8 + 56 + 8 + 40);
    fourcc(h, "strl");
    fourcc(h, "strh");
    put32(h, 56);
    fourcc(h, "vids");
    fourcc(h, "MJPG");
    put32(h, 0);
    put16(h, 0);
    put16(h, 0);
    put32(h, 0);
    put32(h, 1);
    put32(h, quint32(m_fps));
    put32(h, 0);
    put32(h, frames);
    put32(h, m_largestFrame);
    put32(h, 0xFFFFFFFF);
    put32(h, 0);
    put16(h, 0);
    put16(h, 0);
    put16(h, quint16(m_size.width()));
    put16(h, quint16(m_size.height()));
    fourcc(h, "strf");
    put32(h, 40);
    put32(h, 40);
    put32(h, quint32(m_size.width()));
    put32(h, quint32(m_size.height()));
    put16(h, 1);
    put16(h, 24);
    fourcc(h, "MJPG");
    put32(h, quint32(m_size.width() * m_size.height() * 3));
    for (int i = 0; i < 4; ++i)
        put32(h, 0);
    fourcc(h, "LIST");
    put32(h, 0); // movi size, patched
    fourcc(h, "movi");
    m_file.seek(0);
    m_file.write(h);
    // The headers take 224 bytes, so this is 220 and the first frame gets offset 4.
    m_moviStart = h.size() - 4; // offsets in the index count from "movi"
}

bool MovieWriter::startRecording()
{
    if (isRecording() || m_size.isEmpty())
        return false;
    if (!m_file.open(QIODevice::ReadWrite | QIODevice::Truncate))
        return false;
    // Cleared here and not at the end, so frameCount() still answers after a movie is finished.
    m_index.clear();
    m_largestFrame = 0;
    writeHeaders();
    return true;
}

void MovieWriter::receiveFrame(const QImage& frame, int inputIndex)
{
    if (inputIndex != 0 || !isRecording() || frame.isNull())
        return;
    QImage fitted(m_size, QImage::Format_RGB32);
    // Black fills the bars left when the proportions differ: a 100 x 100 frame in a 640 x 480
    // movie is drawn 480 x 480 at x = 80.
    fitted.fill(Qt::black);
    {
        // The block ends the painter before the image is encoded.
        QPainter p(&fitted);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QSize scaled = frame.size().scaled(m_size, Qt::KeepAspectRatio);
        p.drawImage(QRect(QPoint((m_size.width() - scaled.width()) / 2, (m_size.height() - scaled.height()) / 2), scaled), frame);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!fitted.save(&buffer, "JPEG", 85))
        return;
    QByteArray chunk;
    fourcc(chunk, "00dc");
    put32(chunk, quint32(jpeg.size()));
    chunk += jpeg;
    // RIFF chunks start on even offsets. The padding byte is not counted in the chunk's size, so a
    // 1001-byte JPEG takes 8 + 1001 + 1 = 1010 bytes.
    if (jpeg.size() % 2)
        chunk.append('\0');
    m_file.seek(m_file.size());
    const quint32 offset = quint32(m_file.pos() - m_moviStart);
    if (m_file.write(chunk) != chunk.size())
        return;
    // Noted only after a complete write, so the index and frame count leave out a chunk that
    // failed.
    m_index.append({offset, quint32(jpeg.size())});
    m_largestFrame = std::max(m_largestFrame, quint32(jpeg.size()));
}

bool MovieWriter::finishRecording()
{
    if (!isRecording())
        return false;
    m_file.seek(m_file.size());
    // Taken before the index is written, since the index lies outside the frame list.
    const quint32 moviSize = quint32(m_file.pos() - m_moviStart);
    QByteArray idx;
    fourcc(idx, "idx1");
    put32(idx, quint32(m_index.size() * 16));
    for (const IndexEntry& e : m_index) {
        fourcc(idx, "00dc");
        put32(idx, 0x10);
        put32(idx, e.offset);
        put32(idx, e.size);
    }
    bool ok = m_file.write(idx) == idx.size();
    const quint32 riffSize = quint32(m_file.size() - 8);
    // This puts zeros back into both size fields, so they must be patched after it and not before.
    writeHeaders();
    QByteArray v;
    put32(v, riffSize);
    m_file.seek(4);
    ok = m_file.write(v) == 4 && ok;
    v.clear();
    put32(v, moviSize);
    m_file.seek(m_moviStart - 4);
    ok = m_file.write(v) == 4 && ok;
    m_file.close();
    return ok;
}

} // namespace platform::imaging
