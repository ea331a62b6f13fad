#pragma once
// The recordset a project database query hands back: the rows read at once, read forward by the caller.
#include <ComponentDialogs/data/recordset.h>
#include <ComponentDialogs/host/recordset.h>

#include <memory>

namespace hostkit {

class QueryRecordset : public host::Recordset {
public:
    explicit QueryRecordset(std::shared_ptr<data::Recordset> rows) : rows_(std::move(rows)) {}

    bool eof() const override { return rows_->eof(); }
    void MoveNext() override { rows_->MoveNext(); }
    void MoveFirst() override { rows_->MoveFirst(); }
    void Close() override { rows_->close(); }
    automation::Variant value(const QString &column) const override { return rows_->value(column); }
    automation::Variant value(int position) const override { return rows_->value(position); }
    int fieldCount() const override { return rows_->fieldCount(); }
    int32_t RecordCount() const override { return rows_->RecordCount(); }

    std::shared_ptr<data::Recordset> rows() const { return rows_; }

private:
    std::shared_ptr<data::Recordset> rows_;
};

} // namespace hostkit
