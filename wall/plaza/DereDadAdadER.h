#pragma once
#include "wall/plaza/DereDadAdadER_SUPER.h"

// The curated show: pictures and GIFs by item offset, ten a page.
class DereDadAdadER : public DereDadAdadER_SUPER {
    Q_OBJECT
public:
    explicit DereDadAdadER(QObject* parent = nullptr) : DereDadAdadER_SUPER(parent) {}

protected:
    void viewDidLoad() override;
};
