// The four record choosers on both screens, drawn with the fixture's lists
// and kept to be looked at.
#include "tests/timemachine/TimelineScreensTestSupport.h"

#include "tests/support/ShotSupport.h"
#include "timemachine/choosers/RecordSectionsChooserVC.h"
#include "timemachine/choosers/VBMemorialDayVC.h"
#include "timemachine/choosers/VBVaccineOptionVC.h"

using namespace platform;
using namespace timeline_screens_test;
using testing_support::waitFor;

namespace {

// Pushes the record choosers one after another onto a shown stack and keeps an image of the window
// for each, at the height given by the test parameter. openChooser returns once the category
// request has ended, so shot draws the answered lists. The sectioned choosers get a tap on a head
// first, so their images show an open section, and popping to the root gives the next chooser the
// same start.
class RecordChoosersShots : public TimelineScreensTest, public ::testing::WithParamInterface<int> {
protected:
    qreal screenHeight() const override { return GetParam(); }
    void shot(const QString& name) { testing_support::keptShot(m_window.get(), name, GetParam()); }
    template <class S>
    S* openChooser(S* chooser)
    {
        // Taken before the push, so that the requests of choosers opened earlier in the test
        // cannot satisfy the wait below.
        const int before = count(QStringLiteral("entity/getCates"));
        open(chooser);
        EXPECT_TRUE(waitFor([&] {
            return count(QStringLiteral("entity/getCates")) > before &&
                   !chooser->netLayer()->request(NetLayer_TimeMachine::Categories);
        }));
        testing_support::spin(100);
        return chooser;
    }
};

} // namespace

TEST_P(RecordChoosersShots, TheFourChoosers)
{
    auto* vaccine = openChooser(new VBVaccineOptionVC);
    EXPECT_EQ(vaccine->table()->frame(), vaccine->view()->bounds());
    shot(QStringLiteral("chooser-vaccine"));
    m_navi->popToRootViewController(false);

    auto* drug = openChooser(new VBDrugSelectionVC);
    drug->didSelectRowAtIndexPath(drug->tableView(), IndexPath{1, 0});
    testing_support::spin(100);
    // The open section counts its head as well: one head and three sub-categories make 4 rows.
    EXPECT_EQ(drug->tableView()->numberOfRowsInSection(1), 4);
    shot(QStringLiteral("chooser-medicine-open"));
    m_navi->popToRootViewController(false);

    auto* disease = openChooser(new VBDiseaseSelectionVC);
    disease->didSelectRowAtIndexPath(disease->tableView(), IndexPath{0, 0});
    testing_support::spin(100);
    shot(QStringLiteral("chooser-disease-open"));
    m_navi->popToRootViewController(false);

    auto* memorial = openChooser(new VBMemorialDayVC);
    EXPECT_EQ(memorial->tableView()->frame().height(), DataCenter::appSize().height() + 20);
    shot(QStringLiteral("chooser-memorial"));
}

// The parameter serves as the window height and is also passed to keptShot with the name.
INSTANTIATE_TEST_SUITE_P(BothScreens, RecordChoosersShots, ::testing::Values(568, 480));
