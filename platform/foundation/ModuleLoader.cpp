/*
 * Finds an entry point by trying candidate paths in order until one loads and has the symbol, then
 * remembers the outcome. One mutex covers both cache and loading, so threads asking together share
 * a single search. A module added after a failed search is not noticed for that path and symbol.
 */
#include "platform/foundation/ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

namespace platform {

namespace {

// Only the file name is carried over: /build/libx.so with the variable set to /opt/m tries
// /opt/m/libx.so first.
QStringList candidatePaths(const QString& compiledPath)
{
    const QString fileName = QFileInfo(compiledPath).fileName();
    QStringList candidates;
    const QString dir = qEnvironmentVariable("BOBOWO_MODULE_DIR");
    if (!dir.isEmpty())
        candidates << QDir(dir).filePath(fileName);
    if (QCoreApplication::instance())
        candidates << QDir(QCoreApplication::applicationDirPath()).filePath(fileName);
    candidates << compiledPath;
    return candidates;
}

} // namespace

QFunctionPointer resolveModuleSymbol(const QString& compiledPath, const char* symbol)
{
    static QMutex mutex;
    static QHash<QString, QFunctionPointer> resolved; // a failed look-up is kept as null
    const QMutexLocker lock(&mutex);
    // The newline keeps path and symbol apart, so ab with c and a with bc get different keys.
    const QString key = compiledPath + QLatin1Char('\n') + QLatin1String(symbol);
    const auto known = resolved.constFind(key);
    if (known != resolved.constEnd())
        return known.value();
    QFunctionPointer entry = nullptr;
    static auto* loaded = new QList<QLibrary*>; // never unloaded, nor freed
    for (const QString& path : candidatePaths(compiledPath)) {
        if (!QFileInfo::exists(path))
            continue;
        auto* library = new QLibrary(path);
        if (!library->load())
            qWarning("module %s: %s", qPrintable(path), qPrintable(library->errorString()));
        else if (!(entry = library->resolve(symbol)))
            qWarning("module %s: no entry %s", qPrintable(path), symbol);
        if (entry) {
            *loaded << library;
            break;
        }
        delete library;
    }
    if (!entry)
        qWarning("module %s: %s not found", qPrintable(QFileInfo(compiledPath).fileName()), symbol);
    resolved.insert(key, entry);
    return entry;
}

} // namespace platform
