#pragma once
#include <QPointer>
#include <QVariant>
#include <QVariantMap>

#include "coins/classroom/SmallClassDetailCell.h"
#include "core/shell/BaseScreens.h"
#include "platform/foundation/Http.h"
#include "platform/screens/ScrollView.h"

// One article of the small classroom ("啵啵小课堂"), fetched once when the
// page is set up: the author card, the picture and the text. The author's
// head opens the author's time machine. Only an accepted reply to the
// page's own request fills it.
class SmallClassDetailVC : public MainBaseViewController, public SmallClassTabledelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant classId READ classId WRITE setClassId)
public:
    // Room under the text on screens other than the 320 x 568-point one.
    static constexpr qreal kExtraBottom = 88;

    explicit SmallClassDetailVC(QObject* parent = nullptr);
    ~SmallClassDetailVC() override;

    QVariant classId() const { return m_classId; }
    void setClassId(const QVariant& classId) { m_classId = classId; }

    QVariantMap classDetailDic() const { return m_classDetailDic; }
    platform::ScrollView* classDetailScrollView() const { return m_classDetailScrollView; }
    SmallClassDetailCell* smallClassDetailCell() const { return m_smallClassDetailCell; }
    platform::HttpOperationPtr getSmallClassRequest() const { return m_getSmallClassRequest; }

    void getSmallClassInfo();
    void getDetailScrollViewSize();
    void classHeadImagePressed(const QVariant& authorId) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    QVariant m_classId;
    QVariantMap m_classDetailDic;
    QPointer<platform::ScrollView> m_classDetailScrollView;
    QPointer<SmallClassDetailCell> m_smallClassDetailCell;
    QPointer<BNEmojiTextView_FULL> m_emojiView;
    platform::HttpOperationPtr m_getSmallClassRequest;
};
