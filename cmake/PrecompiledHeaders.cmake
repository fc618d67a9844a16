# Precompiled Qt headers.
#
# Most of a source file's compile time goes to parsing Qt's headers. Each
# kind of library parses the headers its sources share once and the others of
# its kind reuse that: the no-widget core and documents, the windows, and the
# two test supports. A library reusing a header must have the same compile
# definitions as its owner (the same Qt modules); -Winvalid-pch says when one
# does not, and the compiler then reads the headers as usual.
option(KANDIRA_PRECOMPILED_HEADERS "Parse the common Qt headers once per kind of library" ON)

set(KANDIRA_CORE_HEADERS
    <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QObject>
    <QRegularExpression> <QSet> <QString> <QStringList> <QVariant> <QVector>
    <QSqlDatabase> <QSqlError> <QSqlQuery> <QSqlRecord>)
set(KANDIRA_WINDOW_HEADERS ${KANDIRA_CORE_HEADERS}
    <QApplication> <QCheckBox> <QComboBox> <QFormLayout> <QGridLayout> <QGroupBox>
    <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QPlainTextEdit>
    <QPointer> <QPushButton> <QStyle> <QTimer> <QVBoxLayout> <QWidget>)
set(KANDIRA_TEST_HEADERS <QTest> <QSignalSpy> <QProcess> <QRandomGenerator> <QTemporaryDir> <QThread>)

if(KANDIRA_PRECOMPILED_HEADERS)
    add_compile_options(-Winvalid-pch)
    # ccache keeps compiles that use a precompiled header only when it may
    # trust the header's macros and time stamps (no source uses __TIME__).
    if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
endif()

# kandira_precompile(<target> <header>...): <target> owns a precompiled header.
function(kandira_precompile target)
    if(KANDIRA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${ARGN})
    endif()
endfunction()

# kandira_reuse_precompiled(<target> <owner>): <target> reuses <owner>'s.
function(kandira_reuse_precompiled target owner)
    if(KANDIRA_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} REUSE_FROM ${owner})
    endif()
endfunction()
