// The user defaults file read back from the sandbox: any text in the file,
// every key read in every way the client reads one, and what is read
// written again and read the same.
#include "fuzz/FuzzSupport.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/UserDefaults.h"

#include <QFile>

namespace {

QString writeFile(const QString& name, const QByteArray& content)
{
    const QString path = platform::Sandbox::tmpPath() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        abort();
    f.write(content);
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = writeFile(QStringLiteral("defaults.json"), fuzz::bytes(data, size));
    QVariantMap first;
    {
        platform::UserDefaults defaults(path);
        first = defaults.dictionaryRepresentation();
        for (auto it = first.cbegin(); it != first.cend(); ++it) {
            const QString& key = it.key();
            (void)defaults.objectForKey(key);
            (void)defaults.boolForKey(key);
            (void)defaults.integerForKey(key);
            (void)defaults.doubleForKey(key);
            (void)defaults.stringForKey(key);
            (void)defaults.arrayForKey(key);
            (void)defaults.dictionaryForKey(key);
            (void)defaults.dataForKey(key);
            (void)defaults.dateForKey(key);
        }
        // Written back as the client writes a changed file.
        defaults.setObject(QStringLiteral("fuzz.touched"), true);
        if (!defaults.synchronize())
            abort();
    }
    platform::UserDefaults again(path);
    QVariantMap second = again.dictionaryRepresentation();
    second.remove(QStringLiteral("fuzz.touched"));
    first.remove(QStringLiteral("fuzz.touched"));
    // What was read is what the next start reads.
    if (second != first)
        abort();
    fuzz::drain();
    return 0;
}
