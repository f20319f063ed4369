#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

class VBUserStoreEntity;

// A stored account on the account page: head picture, pet name, the summary
// line, the sex and, for the current account, its mark and highlight.
class VBAccountCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBAccountCell(const QString& reuseIdentifier);
    ~VBAccountCell() override;

    platform::ImageView* starHeadImg() const { return m_starHeadImg; }
    platform::Label* starName() const { return m_starName; }
    platform::Label* petFamily() const { return m_petFamily; }
    platform::ImageView* sexImage() const { return m_sexImage; }
    platform::ImageView* selectedFlagIV() const { return m_selectedFlagIV; }
    platform::View* bgView() const { return m_bgView; }
    QString ID() const { return m_ID; }
    bool isMale() const { return m_isMale; }

    void configWithEntity(const VBUserStoreEntity& entity);
    void configSelected(bool selected);
    void setIsMale(bool male);

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::ImageView> m_starHeadImg;
    QPointer<platform::Label> m_starName;
    QPointer<platform::Label> m_petFamily;
    QPointer<platform::ImageView> m_sexImage;
    QPointer<platform::ImageView> m_selectedFlagIV;
    QPointer<platform::View> m_bgView;
    QString m_ID;
    bool m_isMale = false;
};

// The last row of the account page: the add-account button.
class VBAccountAddCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBAccountAddCell(const QString& reuseIdentifier);
    platform::Button* addButton() const { return m_addButton; }

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Button> m_addButton;
};
