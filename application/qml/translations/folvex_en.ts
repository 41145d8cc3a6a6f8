<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_US">
<context>
    <name>ContentView</name>
    <message>
        <source>File is protected</source>
        <translation>File is protected</translation>
    </message>
</context>
<context>
    <name>DocumentsBarHelper</name>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
</context>
<context>
    <name>ErrorDialog</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>HidePreviewButton</name>
    <message>
        <source>Hide preview</source>
        <translation>Hide preview</translation>
    </message>
    <message>
        <source>Show preview</source>
        <translation>Show preview</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Start page</source>
        <translation>Start page</translation>
    </message>
    <message>
        <source>Close one or more tabs to open another document.</source>
        <translation>Close one or more tabs to open another document.</translation>
    </message>
</context>
<context>
    <name>ModelHelper</name>
    <message>
        <source>Deleting all pages in a document is not allowed.</source>
        <translation>Deleting all pages in a document is not allowed.</translation>
    </message>
    <message>
        <source>Are you sure you want to delete these pages?</source>
        <translation>Are you sure you want to delete these pages?</translation>
    </message>
    <message>
        <source>Are you sure you want to delete this page?</source>
        <translation>Are you sure you want to delete this page?</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source> is protected.</source>
        <translation> is protected.</translation>
    </message>
    <message>
        <source>Enter a document open password:</source>
        <translation>Enter a document open password:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>SaveHelper</name>
    <message>
        <source>Are you sure you want to save changes.</source>
        <translation>Are you sure you want to save changes.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Are you sure you want to save changes before closing.</source>
        <translation>Are you sure you want to save changes before closing.</translation>
    </message>
    <message>
        <source>Do you want to save your changes before exit?</source>
        <translation>Do you want to save your changes before exit?</translation>
    </message>
    <message>
        <source>Yes for all</source>
        <translation>Yes for all</translation>
    </message>
    <message>
        <source>No for all</source>
        <translation>No for all</translation>
    </message>
</context>
<context>
    <name>SearchField</name>
    <message>
        <source>Search...</source>
        <translation>Search...</translation>
    </message>
</context>
<context>
    <name>SetDefaultApplicationDialog</name>
    <message>
        <source>%1 is not currently configured to be
the default application for PDF files.

Would you like to make PDF files open with %1?</source>
        <translation>%1 is not currently configured to be
the default application for PDF files.

Would you like to make PDF files open with %1?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>No</source>
        <translation>No</translation>
    </message>
    <message>
        <source>Do not show this message again.</source>
        <translation>Do not show this message again.</translation>
    </message>
</context>
<context>
    <name>SideBar</name>
    <message>
        <source>Find: </source>
        <translation>Find: </translation>
    </message>
</context>
<context>
    <name>SubToolbar</name>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
</context>
<context>
    <name>TabViewStyleCustom</name>
    <message>
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
</context>
<context>
    <name>TextSideBarElement</name>
    <message>
        <source>Bold</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>Italic</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>Bold Italic</source>
        <translation>Bold Italic</translation>
    </message>
    <message>
        <source>Regular</source>
        <translation>Regular</translation>
    </message>
    <message>
        <source>Font:</source>
        <translation>Font:</translation>
    </message>
</context>
<context>
    <name>Toolbar</name>
    <message>
        <source>File is protected from edit</source>
        <translation>File is protected from edit</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>File is protected from print</source>
        <translation>File is protected from print</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>TurnLeft</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>TurnRight</source>
        <translation>Rotate right</translation>
    </message>
    <message>
        <source>Back</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>Input text for search!</source>
        <translation>Input text for search!</translation>
    </message>
    <message>
        <source>Enter fullscreen</source>
        <translation>Enter fullscreen</translation>
    </message>
    <message>
        <source>Previous page</source>
        <translation>Previous page</translation>
    </message>
    <message>
        <source>Next page</source>
        <translation>Next page</translation>
    </message>
</context>
<context>
    <name>ZoomCombo</name>
    <message>
        <source>Fit height</source>
        <translation>Fit height</translation>
    </message>
    <message>
        <source>Fit width</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>Enter fullscreen</source>
        <translation>Enter fullscreen</translation>
    </message>
</context>
<context>
    <name>ZoomItem</name>
    <message>
        <source>Fit width</source>
        <translation>Fit width</translation>
    </message>
    <message>
        <source>Fit height</source>
        <translation>Fit height</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Could not open the file.</source>
        <translation>Could not open the file.</translation>
    </message>
    <message>
        <source>Overwrite</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>Printer is not set.</source>
        <translation>Printer is not set.</translation>
    </message>
    <message>
        <source>Could not create new file.</source>
        <translation>Could not create new file.</translation>
    </message>
</context>
</TS>