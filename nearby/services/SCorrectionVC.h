#pragma once
#include "nearby/services/StoreFeedbackForm.h"

// "纠错": anyone reports wrong or outdated data of a store.
class SCorrectionVC : public StoreFeedbackForm {
    Q_OBJECT
    Q_PROPERTY(QString storeId READ storeId WRITE setStoreId)
public:
    explicit SCorrectionVC(QObject* parent = nullptr);

    QString storeId() const { return m_storeId; }
    void setStoreId(const QString& storeId) { m_storeId = storeId; }

protected:
    QVariantMap requestParameters() const override;

private:
    QString m_storeId;
};
