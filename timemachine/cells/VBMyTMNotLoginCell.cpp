#include "timemachine/cells/VBMyTMNotLoginCell.h"

// The login button is connected to loginButtonPressed() by the layout.
VBMyTMNotLoginCell::VBMyTMNotLoginCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier)
{
    setSelectionStyle(platform::TableViewCellSelectionStyle::None);
}

void VBMyTMNotLoginCell::loginButtonPressed()
{
    if (auto* d = delegate())
        d->myTMNotLoginCellLoginButtonPressed();
}
