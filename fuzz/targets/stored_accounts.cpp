// Stored accounts read back from the sandbox's database: rows of any column
// kinds, the member and coin texts inside them, the row recovered as the
// session's member, and each row shown on the account page.
#include "accounts/login/VBAccountCell.h"
#include "core/session/BNDB.h"
#include "core/session/VBMyCoinDetail.h"
#include "core/session/VBUserStoreEntity.h"
#include "core/session/VovePortal.h"
#include "fuzz/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

[[maybe_unused]] const bool g_setUp = fuzz::onStart([] {
    BNDB::createTableIfNotExistsViaEntityClass(VBUserStoreEntity::staticClassInfo());
});

namespace {

// A column value of whatever kind a damaged or older file may hold.
QVariant columnValue(FuzzedDataProvider& in)
{
    switch (in.ConsumeIntegralInRange(0, 5)) {
    case 0:
        return QVariant();
    case 1:
        return QVariant::fromValue(in.ConsumeIntegral<qint64>());
    case 2:
        return in.ConsumeFloatingPoint<double>();
    case 3:
        return QByteArray::fromStdString(in.ConsumeRandomLengthString(256));
    default:
        return QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(1024)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    BNDB::deleteWhere(VBUserStoreEntity());
    const int rows = in.ConsumeIntegralInRange(1, 3);
    for (int r = 0; r < rows; ++r) {
        VBUserStoreEntity row;
        for (int f = 0; f < VBUserStoreEntity::FieldCount; ++f)
            row.setValue(VBUserStoreEntity::Field(f), columnValue(in));
        if (r == 0)
            row.setIsCurrentUser(1);
        // The member and coin texts as JSON most of the time, as written.
        if (in.ConsumeBool())
            row.setValue(VBUserStoreEntity::InfoString,
                         QString::fromUtf8(QByteArray::fromStdString(in.ConsumeRandomLengthString(4096))));
        BNDB::insert(row);
    }

    VBUserStoreEntity::recoverDatabaseCurrentUser();
    const auto stored = BNDB::selectWhereAs(VBUserStoreEntity());
    if (stored) {
        for (const auto& row : *stored) {
            (void)row->description();
            (void)VBMyCoinDetail::myCoinDetailFromJsonString(row->coinDetailString());
            std::unique_ptr<VBAccountCell> cell(BNNibCell::create<VBAccountCell>(QStringLiteral("VBAccountCell")));
            cell->configWithEntity(*row);
            fuzz::showOffscreen(cell.get(), 320, 69);
        }
    }
    VovePortal::share().setUser(nullptr);
    fuzz::drain();
    return 0;
}
