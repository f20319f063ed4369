#pragma once
#include <QPointer>
#include <memory>

#include "accounts/messages/LRMessage.h"
#include "platform/screens/TableView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "widgets/BNEmojiTextView_LITE.h"

// The three rows of the message centre. Each is filled from one message and
// leaves nothing of an earlier message behind; a row cancels its picture
// loads when it goes.

// A praise or follow message (row height 70).
class MyMessageCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit MyMessageCell(const QString& reuseIdentifier);
    ~MyMessageCell() override;
    void configLRMyMessage(const LRMessage& message, const platform::IndexPath& indexPath);

    platform::ImageView* priaseTypeImage() const { return m_priaseTypeImage; }
    platform::Label* petName() const { return m_petName; }
    platform::Label* comcontent() const { return m_comcontent; }
    platform::Label* createTime() const { return m_createTime; }
    // The item's picture, or the follower's head.
    platform::ImageView* priaseHedImage() const { return m_priaseHedImage; }

private:
    QPointer<platform::ImageView> m_priaseTypeImage;
    QPointer<platform::Label> m_petName;
    QPointer<platform::Label> m_comcontent;
    QPointer<platform::Label> m_createTime;
    QPointer<platform::ImageView> m_priaseHedImage;
};

// A comment (row height 72), its text with emoji pictures.
class MyCommentCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit MyCommentCell(const QString& reuseIdentifier);
    ~MyCommentCell() override;
    void configLRMyComment(const LRMessage& comment, const platform::IndexPath& indexPath);

    platform::ImageView* commentHedImage() const { return m_commentHedImage; }
    platform::Label* petName() const { return m_petName; }
    platform::Label* createTime() const { return m_createTime; }
    platform::Label* comcontent() const { return m_comcontent; }
    BNEmojiTextView_LITE* desc() const { return m_desc; }
    platform::ImageView* commentPicImage() const { return m_commentPicImage; }

private:
    QPointer<platform::ImageView> m_commentHedImage;
    QPointer<platform::Label> m_petName;
    QPointer<platform::Label> m_createTime;
    QPointer<platform::Label> m_comcontent;
    QPointer<BNEmojiTextView_LITE> m_desc;
    QPointer<platform::ImageView> m_commentPicImage;
};

// A notice from "啵啵管家"; its height follows its text.
class MySystemCell : public platform::TableViewCell {
    Q_OBJECT
public:
    explicit MySystemCell(const QString& reuseIdentifier);
    ~MySystemCell() override;
    // Fills the row and gives the date view's new height.
    qreal configLRMyMessage(const LRSystem& message, const platform::IndexPath& indexPath);
    // Lays out the texts only (no picture is loaded) and gives the same height:
    // the measure of a row.
    qreal layoutText(const LRSystem& message);

    platform::View* dateView() const { return m_dateView; }
    platform::ImageView* systemImage() const { return m_systemImage; }
    platform::Label* senderLabel() const { return m_senderLabel; }
    platform::Label* createTime() const { return m_createTime; }
    platform::Label* systemInfo() const { return m_systemInfo; }
    platform::ImageView* picImage() const { return m_picImage; }

private:
    QPointer<platform::View> m_dateView;
    QPointer<platform::ImageView> m_systemImage;
    QPointer<platform::Label> m_senderLabel;
    QPointer<platform::Label> m_createTime;
    QPointer<platform::Label> m_systemInfo;
    QPointer<platform::ImageView> m_picImage;
};
