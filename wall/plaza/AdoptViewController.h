#pragma once
#include "wall/plaza/DereDadAdadER_SUPER.h"

// Adoption: the items members tagged for adoption, by item offset, with its first-use tip.
class AdoptViewController : public DereDadAdadER_SUPER {
    Q_OBJECT
public:
    explicit AdoptViewController(QObject* parent = nullptr) : DereDadAdadER_SUPER(parent) {}
    // Shows the first-use tip when it is due; true when it showed.
    bool showAdoptViewPrompt();

protected:
    void viewDidLoad() override;
    QString requestPath() const override;
    QVariantMap requestParams(int index) const override;
    std::optional<QVariantList> itemsFromReply(const ServiceReply& reply) const override;
    QString prefetchKey() const override { return QStringLiteral("smallPath"); }
};
