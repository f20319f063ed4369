#include "core/shell/VBMultimedia.h"

#include "platform/foundation/Settings.h"
#include "platform/media/SystemSound.h"

#include <QFileInfo>

bool VBMultimedia::soundPlayWithName(const QString& name)
{
    // Only a plain file name: the name must not reach outside the bundle.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1String("..")))
        return false;
    const QString path = platform::bundleFilePath(name);
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return false;
    platform::SystemSound::playFile(path);
    return true;
}
