#pragma once
#include "wall/plaza/DereDadAdadER_SUPER.h"

// The stars show: the starred items by page number, ten a page.
class StarShowVC : public DereDadAdadER_SUPER {
    Q_OBJECT
public:
    explicit StarShowVC(QObject* parent = nullptr) : DereDadAdadER_SUPER(parent) {}

protected:
    void viewDidLoad() override;
    QString requestPath() const override;
    QVariantMap requestParams(int index) const override;
    std::optional<QVariantList> itemsFromReply(const ServiceReply& reply) const override;
    QString prefetchKey() const override { return QStringLiteral("smallpath"); }
    int nextPageIndex() const override { return currentIndex() + 1; }
};
