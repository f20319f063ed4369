/*
 * Declares a page that holds a description string and the views showing it; the string is plain
 * state that the page reads when its view loads.
 */
#pragma once
#include <QPointer>
#include <QString>

#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"

// "服务介绍": a store's whole description, when the store's page has no room
// for it.
class SDescriptionVC : public OtherBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString description READ description WRITE setDescription)
public:
    explicit SDescriptionVC(QObject* parent = nullptr);
    QString description() const { return m_description; }
    // Stores the text without touching the label, so a call after viewDidLoad does not change what
    // is shown.
    void setDescription(const QString& text) { m_description = text; }
    platform::Label* textLabel() const { return m_textLabel; }
    platform::ScrollView* scrollView() const { return m_scrollView; }
    platform::Button* backButton() const { return m_backButton; }
    void goBack();

protected:
    void viewDidLoad() override;

private:
    QString m_description;
    QPointer<platform::Label> m_textLabel;
    QPointer<platform::ScrollView> m_scrollView;
    QPointer<platform::Button> m_backButton;
};
