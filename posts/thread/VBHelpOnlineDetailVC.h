#pragma once
#include "posts/thread/VBPostDetailVC.h"

class VBHelpOnlineFloorCell;

// The thread of a help question: no title row, the question's own floor
// first, then the top comment and the answers as in a post's thread.
class VBHelpOnlineDetailVC : public VBPostDetailVC {
    Q_OBJECT
public:
    explicit VBHelpOnlineDetailVC(QObject* parent = nullptr) : VBPostDetailVC(parent) {}
    ~VBHelpOnlineDetailVC() override;

    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;
    qreal heightForRowAtIndexPath(platform::TableView* table, const platform::IndexPath& p) override;

protected:
    void viewDidLoad() override;
    int rowsBeforeFloors() const override { return 1; }

private:
    VBHelpOnlineFloorCell* m_questionSimulateCell = nullptr;
};
