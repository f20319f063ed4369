// The reply envelope: the 20-byte prefix, the JSON after it, the "bstatus"
// code, and the value readings every model reader builds on.
#include "core/net/NetOperation.h"
#include "core/session/ServiceReply.h"
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Values.h"

#include <QJsonObject>

namespace {

// Every reading of one value, as readers apply them to any field.
void readAllWays(const QVariant& v)
{
    (void)platform::toText(v);
    (void)platform::toInteger(v);
    (void)platform::toInt(v);
    (void)platform::toDouble(v);
    (void)platform::toBool(v);
    (void)platform::isNil(v);
}

void walk(const QVariant& v, int depth)
{
    readAllWays(v);
    if (depth > 64)
        return;
    if (v.typeId() == QMetaType::QVariantMap) {
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it) {
            (void)platform::valueFor(m, it.key());
            (void)platform::mapFor(m, it.key());
            (void)platform::listFor(m, it.key());
            walk(it.value(), depth + 1);
        }
    } else if (v.typeId() == QMetaType::QVariantList) {
        const QVariantList l = v.toList();
        for (qsizetype i = 0; i < l.size(); ++i) {
            (void)platform::mapAt(l, i);
            walk(l.at(i), depth + 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = fuzz::bytes(data, size);
    const NetOperation::ParsedReply parsed = NetOperation::deserializeAsDictionary(body);
    if (parsed.ok) {
        const ServiceReply& reply = parsed.reply;
        (void)reply.resultCode();
        (void)NetOperation::resultCode(reply.toVariant());
        const QVariant whole = reply.toVariant();
        walk(whole, 0);
        const QJsonObject obj = reply.json().toObject();
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            (void)reply.value(it.key());
            (void)reply.mapFor(it.key());
            (void)reply.listFor(it.key());
            (void)reply.hasDictionary(it.key());
        }
        // What is read must write back and read the same.
        const QByteArray written = platform::writeJson(whole);
        if (!written.isNull()) {
            const QVariant again = platform::readJson(written);
            if (platform::writeJson(again) != written)
                abort();
        }
    }
    // The whole input as a value too: fragments, deep nesting, odd numbers.
    QString error;
    const QVariant any = platform::readJson(body, &error);
    if (any.isValid())
        walk(any, 0);
    else if (error.isEmpty())
        abort(); // a refused text always says why
    return 0;
}
