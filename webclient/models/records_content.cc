// RecordsContent's registrations.
#include "webclient/models/records_content.h"

// Requires "records" but leaves the check that it is a list to ParseRecordList.
RecordsContent::RecordsContent() { RegisterValueField("records", &records, true); }
