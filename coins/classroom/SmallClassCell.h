/*
 * Declares the classroom list's article row and the interface through which it tells its owner
 * that the picture was tapped. The owner sets itself as delegate and passes each article to
 * setClassDic, which in turn uses the two narrower setters; a tap comes back as the article's id
 * and title.
 */
#pragma once
#include <QPointer>
#include <QVariantMap>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class SmallClassCellDelegate {
public:
    virtual ~SmallClassCellDelegate() = default;
    // The id is the one last given to setClassImage; the title is read from the map last given to
    // setClassDic.
    virtual void smallClassCellImageViewPressedWithContentID(qint64 contentID, const QString& classTitle) = 0;
};

// One article of the small classroom: picture, title, time, reads and
// comments. Only the picture opens the article.
class SmallClassCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "smallClassCell";
    static constexpr qreal kHeight = 140;

    explicit SmallClassCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~SmallClassCell() override;
    static SmallClassCell* create() { return BNNibCell::create<SmallClassCell>(QString::fromLatin1(kReuseIdentifier)); }

    // What the classroom's pictures show while they load or when they have none.
    static platform::Image placeholder();

    SmallClassCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(SmallClassCellDelegate* delegate) { m_delegate.set(delegate); }

    // Fills every part of the row, whatever it showed before.
    void setClassDic(const QVariantMap& classDic);
    // Also stores the id that a later tap reports, so calling it alone changes the article
    // reported but not its title.
    void setClassImage(const QString& url, qint64 imageId);
    // A null count empties its label.
    void setReadAndCommentNum(const QVariant& readNum, const QVariant& commentNum);
    void imageViewPressed();

    QVariantMap classDic() const { return m_classDic; }
    platform::ImageView* classImageView() const { return m_classImageView; }
    platform::Label* classTitleLab() const { return m_classTitleLab; }
    platform::Label* classCreateTimeLab() const { return m_classCreateTimeLab; }
    platform::Label* classReadLab() const { return m_classReadLab; }
    platform::Label* classCommentLab() const { return m_classCommentLab; }

protected:
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<SmallClassCellDelegate> m_delegate;
    // Kept after filling because the tap handler takes the title from it.
    QVariantMap m_classDic;
    // The views belong to the row's layout; these pointers turn null if a view is destroyed first.
    QPointer<platform::ImageView> m_classImageView;
    QPointer<platform::Label> m_classTitleLab;
    QPointer<platform::Label> m_classCreateTimeLab;
    QPointer<platform::Label> m_classReadLab;
    QPointer<platform::Label> m_classCommentLab;
};
