#pragma once
#include <QPointer>

#include "core/shell/BaseScreens.h"

// The plaza, root of the fifth home tab: six large buttons separated by
// hairlines, each pushing a fresh feature page on the home stack.
class VBPlazaViewController : public TabBarMainBaseVC {
    Q_OBJECT
public:
    explicit VBPlazaViewController(QObject* parent = nullptr);

    platform::View* lineOneView() const { return m_lineOneView; }
    platform::View* lineTwoView() const { return m_lineTwoView; }
    platform::View* lineThreeView() const { return m_lineThreeView; }
    // The buttons in reading order: curated show, pet TV, pairing, adoption,
    // pet services, members nearby.
    QList<platform::Button*> buttons();

    Q_INVOKABLE void pbSelectBtnAction();
    Q_INVOKABLE void pbTVBtnAction();
    Q_INVOKABLE void pairingBtnAction();
    Q_INVOKABLE void adoptBtnAction();
    Q_INVOKABLE void serviceBtnAction();
    Q_INVOKABLE void mySideBtnAction();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Pushes a new page of the class on the home stack.
    void open(const char* className);

    QPointer<platform::View> m_lineOneView;
    QPointer<platform::View> m_lineTwoView;
    QPointer<platform::View> m_lineThreeView;
};
