#pragma once
#include "wall/plaza/DereDadAdadER_SUPER.h"

// Pairing: the items members tagged for pairing, by item offset, with its first-use tip.
class PairViewController : public DereDadAdadER_SUPER {
    Q_OBJECT
public:
    explicit PairViewController(QObject* parent = nullptr) : DereDadAdadER_SUPER(parent) {}
    // Shows the first-use tip when it is due; true when it showed.
    bool showPairViewPrompt();

protected:
    void viewDidLoad() override;
    QString requestPath() const override;
    QVariantMap requestParams(int index) const override;
    std::optional<QVariantList> itemsFromReply(const ServiceReply& reply) const override;
    QString prefetchKey() const override { return QStringLiteral("smallPath"); }
};
