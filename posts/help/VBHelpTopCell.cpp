/*
 * Sets up the card at the top of the help tab and turns its four buttons into delegate calls.
 * awakeFromLayout() finds the outlets, styles them and wires the buttons once;
 * configWithSolvedNumber() may then be called repeatedly, as it rebuilds the whole text of the
 * second label each time.
 */
#include "posts/help/VBHelpTopCell.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

namespace {

const QColor kGrey(123, 123, 123);

} // namespace

void VBHelpTopCell::awakeFromLayout()
{
    // The row itself shows no selection; the buttons carry the actions.
    setSelectionStyle(TableViewCellSelectionStyle::None);
    setBackgroundColor(Color::clearColor());
    contentView()->setBackgroundColor(Color::clearColor());
    m_aBgView = outlet<View>("aBgView");
    m_label1 = outlet<Label>("label1");
    m_label2 = outlet<Label>("label2");
    m_doctor = outlet<Button>("doctorButton");
    m_trainer = outlet<Button>("trainerButton");
    m_plastic = outlet<Button>("plasticButton");
    m_nutriment = outlet<Button>("nutrimentButton");
    if (m_aBgView) {
        m_aBgView->setCornerRadius(12);
        m_aBgView->setClipsToBounds(true);
    }
    for (Label* label : {m_label1.data(), m_label2.data()}) {
        if (!label)
            continue;
        label->setFont(Font::helveticaLight(16));
        label->setTextColor(kGrey);
    }
    auto wire = [this](Button* button, void (VBHelpTopCell::*action)()) {
        if (button)
            button->addTarget(this, [this, action](Control*) { (this->*action)(); }, ControlEventTouchUpInside);
    };
    wire(m_doctor, &VBHelpTopCell::tapDoctor);
    wire(m_trainer, &VBHelpTopCell::tapTrainer);
    wire(m_plastic, &VBHelpTopCell::tapPlastic);
    wire(m_nutriment, &VBHelpTopCell::tapNutriment);
}

QList<Button*> VBHelpTopCell::kindButtons() const
{
    return {m_doctor.data(), m_trainer.data(), m_plastic.data(), m_nutriment.data()};
}

void VBHelpTopCell::configWithSolvedNumber(int number)
{
    if (!m_label2)
        return;
    // Zero is also the page's value before the first reply, so the line is left blank instead of
    // claiming that nothing has been solved.
    if (number == 0) {
        m_label2->setAttributedText(AttributedString());
        return;
    }
    const QString text = QStringLiteral("已解决 %1 个问题").arg(number);
    AttributedString styled(text);
    // Grey covers the whole text first, then the number is recoloured over it. For 128 the text
    // has 11 characters, so the second call starts at 4 and colours 11 - 8 = 3. Changing the
    // wording means changing both 4 and 8.
    styled.setColor(0, int(text.size()), kGrey);
    // The number lies between "已解决 " and " 个问题".
    styled.setColor(4, int(text.size()) - 8, colorWithHex(0xF46B5F));
    m_label2->setAttributedText(styled);
}

void VBHelpTopCell::tapDoctor()
{
    // The page clears the delegate when it is destroyed, and a tap then does nothing; the three
    // methods below keep the same rule.
    if (auto* d = delegate())
        d->helpTopCellDoctorButtonPressed();
}

void VBHelpTopCell::tapTrainer()
{
    if (auto* d = delegate())
        d->helpTopCellTrainerButtonPressed();
}

void VBHelpTopCell::tapPlastic()
{
    if (auto* d = delegate())
        d->helpTopCellPlasticManButtonPressed();
}

void VBHelpTopCell::tapNutriment()
{
    if (auto* d = delegate())
        d->helpTopCellNutrimentManButtonPressed();
}
