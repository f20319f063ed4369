#pragma once
#include <QPointer>
#include <QVariantList>

#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/TableView.h"

// "商家相册": a store's pictures, all in one request, as thumbnails two a
// row; a thumbnail opens the pager on that picture. A refused, malformed
// or failed reply leaves the grid as it is.
class SPictureListVC : public OtherBaseViewController,
                       public platform::TableViewDataSource,
                       public platform::TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString storeId READ storeId WRITE setStoreId)
    Q_PROPERTY(int picNum READ picNum WRITE setPicNum)
public:
    static inline const QString kReuseIdentifier = QStringLiteral("CellImage");
    static constexpr qreal kRowHeight = 157;
    static constexpr qreal kSide = 150;
    static constexpr qreal kColumnX[2] = {6, 163};

    explicit SPictureListVC(QObject* parent = nullptr);
    ~SPictureListVC() override;

    QString storeId() const { return m_storeId; }
    void setStoreId(const QString& storeId) { m_storeId = storeId; }
    int picNum() const { return m_picNum; }
    void setPicNum(int picNum) { m_picNum = picNum; }
    const QVariantList& arrayPicture() const { return m_arrayPicture; }
    platform::TableView* tableView() const { return m_tableView; }
    platform::HttpOperationPtr requestPictures() const { return m_requestPictures; }

    void requestPictureStart();
    // Opens the pager on the picture of that square.
    void picturePressed(platform::ImageView* square);
    void goBack();

    int numberOfRowsInSection(platform::TableView*, int) override;
    platform::TableViewCell* cellForRowAtIndexPath(platform::TableView* table,
                                                   const platform::IndexPath& indexPath) override;
    qreal heightForRowAtIndexPath(platform::TableView*, const platform::IndexPath&) override { return kRowHeight; }

protected:
    void viewDidLoad() override;

private:
    void setupCellSubs(platform::TableViewCell* cell, int row);

    QString m_storeId;
    int m_picNum = 0;
    QVariantList m_arrayPicture;
    QPointer<platform::TableView> m_tableView;
    platform::HttpOperationPtr m_requestPictures;
};
