#pragma once
#include <QPointer>
#include <memory>

#include "core/shell/BNNibView.h"
#include "groups/models/VBPost.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

// One of the latest posts under a group of a member's group list: the
// activity, picked and new badges, the tag, the title and the first
// picture, laid from left to right, each 3 points after the last one shown.
class VBMyGroupsTableCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "VBMyGroupsTableCell";
    static constexpr qreal kHeight = 39;
    static constexpr qreal kStartX = 12;
    static constexpr qreal kGap = 3;
    // How far right a title may reach, beside a picture and without one.
    static constexpr qreal kTitleRightWithPicture = 280;
    static constexpr qreal kTitleRightWithoutPicture = 310;

    explicit VBMyGroupsTableCell(const QString& reuseIdentifier = QString::fromLatin1(kReuseIdentifier));
    ~VBMyGroupsTableCell() override;
    static VBMyGroupsTableCell* create() { return BNNibCell::create<VBMyGroupsTableCell>(); }

    // The two counts do not change what the row shows.
    void configWithDictionary(const std::shared_ptr<VBPost>& post, int totalNum, int currentNum);
    void groupPostType(const VBPostType* type, int currentNum);

    std::shared_ptr<VBPost> post() const { return m_post; }
    qreal fx() const { return m_fx; }
    platform::ImageView* postActivityImage() const { return m_postActivityImage; }
    platform::ImageView* postHandpickImage() const { return m_postHandpickImage; }
    platform::ImageView* postNewImage() const { return m_postNewImage; }
    platform::Label* postTagLab() const { return m_postTagLab; }
    platform::Label* postTitleLab() const { return m_postTitleLab; }
    platform::ImageView* postImageView() const { return m_postImageView; }

protected:
    void awakeFromLayout() override;

private:
    std::shared_ptr<VBPost> m_post;
    qreal m_fx = kStartX;
    QPointer<platform::ImageView> m_postActivityImage;
    QPointer<platform::ImageView> m_postHandpickImage;
    QPointer<platform::ImageView> m_postNewImage;
    QPointer<platform::Label> m_postTagLab;
    QPointer<platform::Label> m_postTitleLab;
    QPointer<platform::ImageView> m_postImageView;
};
