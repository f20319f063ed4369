#include "timemachine/cells/VBMyTMLoginCell.h"

// The login button is connected to loginButtonPressed() by the layout.
VBMyTMLoginCell::VBMyTMLoginCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier)
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void VBMyTMLoginCell::loginButtonPressed()
{
    if (auto* d = delegate())
        d->myTMLoginCellLoginButtonPressed();
}
