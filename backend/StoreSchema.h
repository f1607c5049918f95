// The schema of the store: every table and index of the latest version, and
// the steps that bring a database of an earlier version up to date.
// Store.cpp runs them when it opens a database whose version (its
// user_version) is below kSchemaVersion.
#pragma once

namespace ykbackend {

// The version of a database once created or brought up to date.
constexpr int kSchemaVersion = 13;

// Every table, index and trigger of the latest version; each statement only
// adds what is missing, so it runs on a database of any earlier version.
extern const char* const kSchema;

// A step run after kSchema, in table order, on a database whose version is
// below `version`.
struct SchemaStep {
    int version;
    const char* sql;
    const char* what;  // names the step in an error text
};
extern const SchemaStep kSchemaSteps[];
extern const int kSchemaStepCount;

// Run on every connection once the schema is up to date: the view of
// standing nodes this back end reads (a temporary view over the stored one).
extern const char* const kStandingView;

}  // namespace ykbackend
