/* The ordinal by which the host exports each service of host/host_services.h, with the bytes
   of its arguments (the decoration of a __stdcall name on 32-bit Windows). The plug-ins import
   the services by these ordinals only; the module definition files of the Windows build are
   made from this table (cmake/host_services_def.cmake), one X(...) per line. */
#ifndef ZORVE_HOST_ORDINALS_H
#define ZORVE_HOST_ORDINALS_H

#define HOST_SERVICE_ORDINALS(X)         \
    X(HostLoadEntryFrame, 2, 24)         \
    X(HostSaveEntryFrame, 3, 8)          \
    X(HostReleaseEntryFrame, 4, 8)       \
    X(HostInsertEntries, 5, 16)          \
    X(HostUpdateRegion, 7, 12)           \
    X(HostLoadRecord, 9, 20)             \
    X(HostSaveRecord, 10, 20)            \
    X(HostCreateRecord, 11, 20)          \
    X(HostDeleteRecord, 12, 12)          \
    X(HostRunModalDialog, 15, 24)        \
    X(HostEndDialog, 16, 8)              \
    X(HostStaffSlotToStaffId, 18, 12)    \
    X(HostInsertMeasures, 19, 12)        \
    X(HostGetDocumentRegion, 23, 16)     \
    X(HostRefreshRegion, 24, 8)          \
    X(HostSetDialogItemNumber, 26, 20)   \
    X(HostKeySignatureAtMeasure, 33, 20) \
    X(HostFocusDialogItem, 36, 12)       \
    X(HostLayoutUpdate, 41, 12)          \
    X(HostProgressStart, 53, 12)         \
    X(HostProgressEnd, 54, 12)           \
    X(HostProgressStep, 55, 24)          \
    X(HostAlert, 56, 20)                 \
    X(HostGetDialogItemText, 59, 20)     \
    X(HostSetDialogItemText, 60, 16)

#endif
