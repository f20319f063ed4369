#pragma once
#include <QPointer>
#include <QVariantMap>

#include "core/shell/BNNibView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextInput.h"

// The rule of one coin task: its title, today's progress and the rule text.
class GoldDetailView : public BNNibView {
    Q_OBJECT
public:
    // What the view shows.
    struct Rule {
        QString title;
        QString tips;   // the rule text with its numbers
        QString type;   // the kind's service key
        int score = 0;  // today's coins for the task
    };

    static GoldDetailView* create() { return BNNibView::create<GoldDetailView>(); }

    void configWithDictionary(const Rule& rule);
    const Rule& dic() const { return m_dic; }
    void loginView();
    void noLoginView();

    platform::Label* detailTitle() const { return m_detailTitle; }
    platform::Label* detailDesLab() const { return m_detailDesLab; }
    platform::Label* goldNumPromptLab() const { return m_goldNumPromptLab; }
    platform::Label* goldDesLab() const { return m_goldDesLab; }

protected:
    void awakeFromLayout() override;

private:
    friend class BNNibView;
    GoldDetailView() = default;
    void cellInitOnce();

    bool m_inited = false;
    Rule m_dic;
    QPointer<platform::Label> m_detailTitle;
    QPointer<platform::Label> m_detailDesLab;
    QPointer<platform::Label> m_goldNumPromptLab;
    QPointer<platform::Label> m_goldDesLab;
    QPointer<platform::ImageView> m_detailImageView;
    QPointer<platform::TextView> m_tipsTextView;
};
