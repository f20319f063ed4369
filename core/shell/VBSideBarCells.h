#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/ui/Label.h"

// A text row of the side menu.
class VBSideBarTextCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBSideBarTextCell(const QString& reuseIdentifier);
    platform::Label* label() const { return m_label; }
    QString text() const;
    void setText(const QString& text);

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_label;
};

// The version row of the side menu: "版本：" and the short version.
class VBVersionCell : public BNNibCell {
    Q_OBJECT
public:
    explicit VBVersionCell(const QString& reuseIdentifier);
    platform::Label* versionLbl() const { return m_versionLbl; }

protected:
    void awakeFromLayout() override;

private:
    QPointer<platform::Label> m_versionLbl;
};
