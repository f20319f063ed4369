/*
 * Fills the rule view from one Rule. configWithDictionary stores it, sets the fonts on the first
 * call, then writes the title, the logged-in or logged-out state and the rule text. The two state
 * methods read the stored rule and can replace each other on a later call. The outlets are tested
 * for null before use, so a layout without one of them skips that part.
 */
#include "coins/pages/GoldDetailView.h"

#include "core/session/VovePortal.h"
#include "platform/ui/Font.h"
#include "platform/ui/Text.h"

using namespace platform;

void GoldDetailView::awakeFromLayout()
{
    m_detailTitle = outlet<Label>("detailTitle");
    m_detailDesLab = outlet<Label>("detailDesLab");
    m_goldNumPromptLab = outlet<Label>("goldNumPromptLab");
    m_goldDesLab = outlet<Label>("goldDesLab");
    m_detailImageView = outlet<ImageView>("detailImageView");
    m_tipsTextView = outlet<TextView>("tipsTextView");
}

void GoldDetailView::cellInitOnce()
{
    // configWithDictionary comes through here on each call, but fonts and line settings need
    // applying only once.
    if (m_inited)
        return;
    m_inited = true;
    if (m_detailTitle)
        m_detailTitle->setFont(Font::helveticaLight(20));
    for (Label* l : {m_detailDesLab.data(), m_goldDesLab.data()}) {
        if (l)
            l->setFont(Font::helveticaLight(15));
    }
    if (m_tipsTextView)
        m_tipsTextView->setFont(Font::helveticaLight(15));
    if (m_goldNumPromptLab)
        m_goldNumPromptLab->setFont(Font::helveticaLight(24));
    // The logged-out line takes two.
    if (m_detailDesLab) {
        m_detailDesLab->setNumberOfLines(2);
        m_detailDesLab->setLineBreakMode(LineBreakMode::CharWrap);
    }
}

void GoldDetailView::configWithDictionary(const Rule& rule)
{
    // Stored first, because loginView takes the score from m_dic and not from an argument.
    m_dic = rule;
    cellInitOnce();
    if (m_detailTitle)
        m_detailTitle->setText(rule.title);
    // Whose page it is does not matter: the viewer's login does.
    if (VovePortal::share().isLogin())
        loginView();
    else
        noLoginView();
    if (m_goldDesLab) {
        // The text is wrapped at a width of 285 to find the height it needs, up to 1000. Zero
        // lines means no line limit, so the label can fill that height.
        const QSizeF need = sizeOfText(rule.tips, Font::systemFont(15), QSizeF(285, 1000), LineBreakMode::CharWrap);
        m_goldDesLab->setNumberOfLines(0);
        m_goldDesLab->setLineBreakMode(LineBreakMode::CharWrap);
        m_goldDesLab->setHeight(need.height());
        m_goldDesLab->setText(rule.tips);
    }
}

void GoldDetailView::loginView()
{
    if (m_detailDesLab) {
        m_detailDesLab->setText(QStringLiteral("今天已领取本任务的奖励%1啵啵币").arg(m_dic.score));
        m_detailDesLab->setTextColor(QColor(0x50, 0x50, 0x50));
    }
    if (m_goldNumPromptLab) {
        // A score of 10 shows "+10"; 0 or less hides the label. Setting it both ways also brings
        // the label back after a logged-out state.
        m_goldNumPromptLab->setHidden(m_dic.score <= 0);
        m_goldNumPromptLab->setText(QStringLiteral("+%1").arg(m_dic.score));
    }
}

// The stored score is ignored here, so a viewer who is not logged in sees no number even when the
// rule carries one.
void GoldDetailView::noLoginView()
{
    if (m_detailDesLab) {
        m_detailDesLab->setText(QStringLiteral("今天还未进行该任务，登录后就能领取喏"));
        m_detailDesLab->setTextColor(QColor(0xF9, 0x6B, 0x61));
    }
    if (m_goldNumPromptLab)
        m_goldNumPromptLab->setHidden(true);
}
