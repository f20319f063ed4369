#pragma once
#include <QPointer>
#include <QVariant>
#include <memory>

#include "core/shell/BaseScreens.h"
#include "platform/screens/ScrollView.h"
#include "timemachine/data/NetLayer_TimeMachine.h"

// A pet's case book ("病历本"): its data and the counts of its health
// records on a card; a swipe or the button opens the records one per page.
// A refused or failed reply leaves the card as it was.
class VBCasebookVC : public MainBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant userID READ userID WRITE setUserID)
public:
    static const QString kEnteredKey; // "KEY_CaseBook_ENTERED"

    explicit VBCasebookVC(QObject* parent = nullptr);
    ~VBCasebookVC() override;

    QVariant userID() const { return m_userID; }
    void setUserID(const QVariant& id) { m_userID = id; }

    // The first-visit tip, once per installation.
    void tieshiJudgement();
    void requestAction();
    // "yyyy-MM-dd" of seconds since 1970.
    static QString parseTimeWithDate(qint64 seconds);
    void swipOneViewAction() { enterIntoCaseDetailVC(); }
    void caseDetailAction() { enterIntoCaseDetailVC(); }
    void enterIntoCaseDetailVC();

    std::shared_ptr<VBCasesBook> casesBook() const { return m_casesBook; }
    NetLayer_TimeMachine* layer() const { return m_layer; }
    // The scroll view that holds the card (the base screen's background
    // picture keeps its own name).
    platform::ScrollView* casebookScrollView() const { return m_backgroundView; }
    platform::Label* label(const char* name) const;
    platform::Button* caseDetailButton() const { return m_caseDetailButton; }

protected:
    void viewDidLoad() override;

private:
    void fill(const VBCasesBook& book);

    QVariant m_userID;
    NetLayer_TimeMachine* m_layer = nullptr;
    std::shared_ptr<VBCasesBook> m_casesBook;
    QPointer<platform::ScrollView> m_backgroundView;
    QPointer<platform::View> m_card;
    QPointer<platform::Button> m_caseDetailButton;
};
