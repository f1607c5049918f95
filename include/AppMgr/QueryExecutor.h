// Numbered queries on the Ruvadare's database for data that no typed request
// carries: QueryExecutor sends the query id and its text parameters through
// the XML handler and decodes the answer's columns and rows; DbResultSet walks
// the rows and hands out values by column name, without regard to case.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "QMMessageClasses.h"

#include "AppMgr/adapters.h"

class DbResultSet;

class QueryExecutor : public AdaptersBase {
public:
    QueryExecutor() = default;
    ~QueryExecutor() override = default;

    // The request itself, for fields the operations below do not set.
    App::DbQueryExecutorReq& getAppQueryStruct() { return request_; }
    void setQueryId(int queryId);
    // Appends one parameter; equal names are sent once per call, in order.
    void setParameters(const std::string& name, const std::string& value);
    // Sends the request and decodes the answer into resp: 0, or 1 on any
    // failure (logged). The object's status and error text are not touched;
    // the request stays as built, so it can be sent again.
    long long executeQuery(App::DbQueryExecutorResp& resp);
    // A result set over a copy of resp, on its first row. The result set
    // owns what it reads: resp may change or go once it is made.
    DbResultSet getDbResultSet(App::DbQueryExecutorResp& resp);

private:
    App::DbQueryExecutorReq request_;
};

class DbResultSet : public AdaptersBase {
public:
    using ColumnMap = std::map<std::string, int>;

    DbResultSet() = default;
    ~DbResultSet() override = default;

    // The result set itself while the cursor stands on a row after the
    // move, null once it passed the last row (and on every later call).
    DbResultSet* nextDbResultSet();
    // 0 with the value of column in the current row; 1 with "" when the
    // column is unknown, no row is current or the row has no value there.
    int getStringValue(const std::string& column, std::string& value);
    // The value scanned as a number (text that is no number reads 0, status
    // 0); on status 1 value is left as it was.
    int getIntValue(const std::string& column, int& value);
    int getFloatValue(const std::string& column, float& value);

    void setQueryStructResp(const App::DbQueryExecutorResp& resp) { resp_ = resp; }
    void setColumnNamePositionMap(const ColumnMap& columns) { columns_ = columns; }
    // Row positions count the rows of the stored answer from 0.
    void setRowValueIterator(std::size_t row) { row_ = row; }
    void setRowValueEnd(std::size_t end) { end_ = end; }

    // Every byte through the C library's toupper (as an unsigned char).
    static std::string ToUpper(const std::string& text);

private:
    App::DbQueryExecutorResp resp_;
    ColumnMap columns_;
    std::size_t row_ = 0;
    std::size_t end_ = 0;
};
