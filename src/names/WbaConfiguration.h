// The default WBA configuration: the XML document of desktop properties that
// the client property "WBA Configuration Parameters" (and the Exchange
// configuration parameter list) and the domain-wide global parameter of the
// same name deliver when nothing is stored. One line, 405 characters.
#pragma once

inline constexpr char YK_DEFAULT_WBA_CONFIGURATION[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<ZARiz_DesktopGuiProperties allowBackupControl=\"1\" bandwidthBeforeBackupAttempted=\"128\""
    " isRecoveryPageDisplayed=\"1\" isSchedulingPageDisplayed=\"1\" journalChunkSize=\"1024\""
    " successiveBackupJobsFailed=\"5\" allowContentManagement=\"1\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:noNamespaceSchemaLocation=\"ZARiz_DesktopGuiPropertiesType.xsd\"/>";
