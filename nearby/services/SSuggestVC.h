#pragma once
#include "nearby/services/StoreFeedbackForm.h"

// "建议": a suggestion about the pet-services directory.
class SSuggestVC : public StoreFeedbackForm {
    Q_OBJECT
public:
    explicit SSuggestVC(QObject* parent = nullptr);

protected:
    QVariantMap requestParameters() const override;
};
