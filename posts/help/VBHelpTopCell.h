#pragma once
#include <QPointer>

#include "core/shell/BNNibView.h"
#include "platform/media/WeakDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

// What the help home's top card tells its page: one call per expert kind.
class VBHelpTopCellDelegate {
public:
    virtual ~VBHelpTopCellDelegate() = default;
    virtual void helpTopCellDoctorButtonPressed() = 0;
    virtual void helpTopCellTrainerButtonPressed() = 0;
    virtual void helpTopCellPlasticManButtonPressed() = 0;
    virtual void helpTopCellNutrimentManButtonPressed() = 0;
};

// The help home's top card: a line of welcome, the number of questions the
// experts have solved and a button for each expert kind.
class VBHelpTopCell : public BNNibCell {
    Q_OBJECT
public:
    static constexpr qreal kHeight = 247;

    static VBHelpTopCell* create(const QString& reuseIdentifier = QStringLiteral("VBHelpTopCell"))
    {
        return BNNibCell::create<VBHelpTopCell>(reuseIdentifier);
    }

    VBHelpTopCellDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(VBHelpTopCellDelegate* delegate) { m_delegate.set(delegate); }

    // "已解决 n 个问题" with the number coloured; nothing for 0.
    void configWithSolvedNumber(int number);

    void tapDoctor();
    void tapTrainer();
    void tapPlastic();
    void tapNutriment();

    platform::View* aBgView() const { return m_aBgView; }
    platform::Label* label1() const { return m_label1; }
    platform::Label* label2() const { return m_label2; }
    // Doctor, trainer, stylist, dietitian.
    QList<platform::Button*> kindButtons() const;

protected:
    explicit VBHelpTopCell(const QString& reuseIdentifier) : BNNibCell(reuseIdentifier) {}
    friend class BNNibCell;
    void awakeFromLayout() override;

private:
    platform::WeakDelegate<VBHelpTopCellDelegate> m_delegate;
    QPointer<platform::View> m_aBgView;
    QPointer<platform::Label> m_label1, m_label2;
    QPointer<platform::Button> m_doctor, m_trainer, m_plastic, m_nutriment;
};
