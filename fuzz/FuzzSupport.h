#pragma once
// What every fuzz target shares: the application on the offscreen platform
// in a sandbox of its own, the input read as JSON the way the envelope reads
// a reply, and a row shown and measured offscreen as its list would.
#include <QByteArray>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform {
class View;
}

namespace fuzz {

// Every target starts alike (FuzzSupport.cpp holds LLVMFuzzerInitialize):
// the application once, offscreen, in a fresh temporary sandbox, every
// outside address routed to a closed local port so nothing leaves the
// machine; then the target's own set-up, if it has one; then a run over
// each file of $FUZZ_WARM_DIR (scripts/fuzz names the target's seeds): the
// first text of a font size, the first emoji picture and the like cost
// seconds under the sanitizers once per process, which the limit of an
// input is not meant to measure.
// A target with set-up of its own (tables, outside libraries) names it at
// namespace scope:  [[maybe_unused]] const bool g_setUp = fuzz::onStart([] { ... });
bool onStart(std::function<void()> setUp);

inline QByteArray bytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// The input read as a service reply's JSON (after the prefix): a map when
// it is an object, else empty.
QVariantMap replyObject(const QByteArray& json);
// The input read as JSON of any kind; nil when it does not parse.
QVariant anyJson(const QByteArray& json);

// Lays the view out at the given width (its height as measured by the
// caller), draws what a screen of it shows into an offscreen picture and
// runs the posted work the drawing left behind, as a list row on screen.
void showOffscreen(platform::View* view, qreal width, qreal height);
// Runs the work posted so far (deferred deletes, queued layout, callbacks of
// ended loads) without waiting for anything new.
void drain();

} // namespace fuzz
