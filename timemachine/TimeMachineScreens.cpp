#include "timemachine/TimeMachineScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "timemachine/casebook/VBCasebookVC.h"
#include "timemachine/casebook/VBRecordDetailVC.h"
#include "timemachine/screens/HisTimeMachineVC.h"
#include "timemachine/screens/MyTimeMachineVC.h"

void registerTimeMachineScreens()
{
    ScreenRegistry::registerScreen(QStringLiteral("MyTimeMachineVC"), [] { return new MyTimeMachineVC; });
    ScreenRegistry::registerScreen(QStringLiteral("HisTimeMachineVC"), [] { return new HisTimeMachineVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBCasebookVC"), [] { return new VBCasebookVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBRecordDetailVC"), [] { return new VBRecordDetailVC; });
}
