#pragma once
#include "groups/cells/VBGroupDetailTableCell.h"

// A help question: the group page's post row with the question look (the
// tag coloured inside the title, fewer title lines beside a picture, the
// review strip on a video under either review status). It reports through
// the group page's row protocol, so the pages built on the group page serve
// it unchanged.
class VBExpertDynamicCell : public VBGroupDetailTableCell {
    Q_OBJECT
public:
    static VBExpertDynamicCell* create(const QString& reuseIdentifier = QStringLiteral("VBGroupDetailTableCell"))
    {
        return BNNibCell::create<VBExpertDynamicCell>(reuseIdentifier);
    }

protected:
    explicit VBExpertDynamicCell(const QString& reuseIdentifier)
        : VBGroupDetailTableCell(reuseIdentifier, PostCardLook::question())
    {
    }
    friend class BNNibCell;
};
