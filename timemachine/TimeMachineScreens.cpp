/*
 * Ties each screen name of this module to a factory that makes that screen, so code holding just a
 * string can have one built. The factories capture nothing and pass no parent, so a new screen
 * starts with default settings and no QObject parent.
 */
#include "timemachine/TimeMachineScreens.h"

#include "core/shell/ScreenRegistry.h"
#include "timemachine/album/AlbumVC.h"
#include "timemachine/choosers/RecordSectionsChooserVC.h"
#include "timemachine/choosers/VBMemorialDayVC.h"
#include "timemachine/choosers/VBVaccineOptionVC.h"
#include "timemachine/compose/VBPublishSuperVC.h"
#include "timemachine/casebook/VBCasebookVC.h"
#include "timemachine/casebook/VBRecordDetailVC.h"
#include "timemachine/screens/HisTimeMachineVC.h"
#include "timemachine/screens/MyTimeMachineVC.h"

void registerTimeMachineScreens()
{
    // The key is a plain string the compiler does not compare with the class beside it; renaming a
    // class leaves its key as it was, and whoever looks the screen up must use exactly this
    // spelling.
    ScreenRegistry::registerScreen(QStringLiteral("MyTimeMachineVC"), [] { return new MyTimeMachineVC; });
    ScreenRegistry::registerScreen(QStringLiteral("HisTimeMachineVC"), [] { return new HisTimeMachineVC; });
    ScreenRegistry::registerScreen(QStringLiteral("AlbumVC"), [] { return new AlbumVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBVaccineOptionVC"), [] { return new VBVaccineOptionVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBDrugSelectionVC"), [] { return new VBDrugSelectionVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBDiseaseSelectionVC"), [] { return new VBDiseaseSelectionVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBMemorialDayVC"), [] { return new VBMemorialDayVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBPublishSuperVC"), [] { return new VBPublishSuperVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBCasebookVC"), [] { return new VBCasebookVC; });
    ScreenRegistry::registerScreen(QStringLiteral("VBRecordDetailVC"), [] { return new VBRecordDetailVC; });
}
