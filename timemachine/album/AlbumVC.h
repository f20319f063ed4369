#pragma once
#include <QVariant>

#include "wall/plaza/PhotoGridVC.h"

// A member's album: the pictures and videos the member published, opened
// from the timelines' drawers. `type` 0 is the logged-in member's own album
// ("我的相册", with the camera button), 1 another member's ("TA的相册", `taID`).
class AlbumVC : public PhotoGridVC {
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
    Q_PROPERTY(QVariant taID READ taID WRITE setTaID)
public:
    explicit AlbumVC(QObject* parent = nullptr) : PhotoGridVC(parent) {}

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    QVariant taID() const { return m_taID; }
    void setTaID(const QVariant& id) { m_taID = id; }
    int colNum() const { return kColNum; }

    platform::HttpOperationPtr myphotoRequest() const { return pageRequest(); }

    // The own album's camera button: the side bar's camera menu, this album
    // as the delegate; nothing on another member's album.
    void rightButtonTapAction() override;

protected:
    void viewDidLoad() override;
    QString pagePath(QVariantMap& params) override;
    bool isSessionMembersGrid() const override { return isOwn(); }

private:
    bool isOwn() const { return m_type == 0; }

    int m_type = 0;
    QVariant m_taID;
};
