<?xml version='1.0' encoding='utf-8'?>
<TS version="2.1" language="en_US">
<context>
    <name>ContentView</name>
    <message>
        <source>The link was not opened.</source>
        <translation>The link was not opened.</translation>
    </message>
    <message>
        <source>File is protected</source>
        <translation>File is protected</translation>
    </message>
</context>
<context>
    <name>ConvertFilesList</name>
    <message>
        <source>Cannot add file: %1.
File possibly may be broken.</source>
        <translation>Cannot add file: %1.
File possibly may be broken.</translation>
    </message>
    <message>
        <source>%1 kB</source>
        <translation>%1 kB</translation>
    </message>
</context>
<context>
    <name>ConvertProgressWindow</name>
    <message>
        <source>FileConvertationProgress</source>
        <translation>Converting files...</translation>
    </message>
    <message>
        <source>HeavyFileDownloadProgress</source>
        <translation>This takes longer than usual, please wait...</translation>
    </message>
    <message>
        <source>FileDownloadProgress</source>
        <translation>Downloading the results...</translation>
    </message>
    <message>
        <source>FileConverted</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>ConvertationStarted</source>
        <translation>Conversion started</translation>
    </message>
    <message>
        <source>Are you sure to cancel convertation?</source>
        <translation>Are you sure to cancel convertation?</translation>
    </message>
    <message>
        <source>Abort convertation</source>
        <translation>Abort convertation</translation>
    </message>
    <message>
        <source>Continue convertation</source>
        <translation>Continue convertation</translation>
    </message>
    <message>
        <source>Convert files</source>
        <translation>Convert files</translation>
    </message>
    <message>
        <source>Convertation of %1 failed</source>
        <translation>Convertation of %1 failed</translation>
    </message>
    <message>
        <source>Invalid extension for convertation %1 failed.
File encrypted or invalid.</source>
        <translation>Invalid extension for convertation %1 failed.
File encrypted or invalid.</translation>
    </message>
    <message>
        <source>Invalid extension for convertation</source>
        <translation>Invalid extension for convertation</translation>
    </message>
    <message>
        <source>Service not available now.</source>
        <translation>Service not available now.</translation>
    </message>
    <message>
        <source>Failed to merge files.</source>
        <translation>Failed to merge files.</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Open folder</source>
        <translation>Open folder</translation>
    </message>
</context>
<context>
    <name>ConvertWindow</name>
    <message>
        <source>Select source converting formats</source>
        <translation>Select source converting formats</translation>
    </message>
    <message>
        <source>Different formats</source>
        <translation>Different formats</translation>
    </message>
    <message>
        <source>Сonvert to</source>
        <translation>Convert to</translation>
    </message>
    <message>
        <source>Open File</source>
        <translation>Open File</translation>
    </message>
    <message>
        <source>Convert files</source>
        <translation>Convert files</translation>
    </message>
    <message>
        <source>Drop file there or</source>
        <translation>Drop file there or</translation>
    </message>
    <message>
        <source>Select file</source>
        <translation>Select file</translation>
    </message>
    <message>
        <source>Merge files</source>
        <translation>Merge files</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convert</translation>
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
    <name>FspSideBar</name>
    <message>
        <source>Hide sidebar</source>
        <translation>Hide sidebar</translation>
    </message>
    <message>
        <source>Show sidebar</source>
        <translation>Show sidebar</translation>
    </message>
    <message>
        <source>Add page</source>
        <translation>Add page</translation>
    </message>
    <message>
        <source>Add blank page</source>
        <translation>Add blank page</translation>
    </message>
    <message>
        <source>Append file</source>
        <translation>Append file</translation>
    </message>
    <message>
        <source>Insert pages from another file</source>
        <translation>Insert pages from another file</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Copy pages</source>
        <translation>Copy pages</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Paste pages</source>
        <translation>Paste pages</translation>
    </message>
    <message>
        <source>Rotate</source>
        <translation>Rotate</translation>
    </message>
    <message>
        <source>Rotate pages</source>
        <translation>Rotate pages</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Delete pages</source>
        <translation>Delete pages</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>Extract pages</source>
        <translation>Extract pages</translation>
    </message>
    <message>
        <source>Save as image</source>
        <translation>Save as image</translation>
    </message>
    <message>
        <source>Save pages as images</source>
        <translation>Save pages as images</translation>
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
    <name>ImageContextMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Rotate left</source>
        <translation>Rotate left</translation>
    </message>
    <message>
        <source>Rotate right</source>
        <translation>Rotate right</translation>
    </message>
    <message>
        <source>Rotate 180°</source>
        <translation>Rotate 180°</translation>
    </message>
</context>
<context>
    <name>MainMenu</name>
    <message>
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Save as</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>Print</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>Search...</source>
        <translation>Search...</translation>
    </message>
    <message>
        <source>Full screen</source>
        <translation>Full screen</translation>
    </message>
    <message>
        <source>File</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Create new file</source>
        <translation>Create new file</translation>
    </message>
    <message>
        <source>Open file</source>
        <translation>Open file</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>Recent Files</translation>
    </message>
    <message>
        <source>New Tab</source>
        <translation>New Tab</translation>
    </message>
    <message>
        <source>Merge Files</source>
        <translation>Merge Files</translation>
    </message>
    <message>
        <source>Convert Files</source>
        <translation>Convert Files</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>EditMenu</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Edit Text</source>
        <translation>Edit Text</translation>
    </message>
    <message>
        <source>Text</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>Image</source>
        <translation>Image</translation>
    </message>
    <message>
        <source>Signature</source>
        <translation>Signature</translation>
    </message>
    <message>
        <source>Manage pages</source>
        <translation>Manage pages</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Rotate Left</source>
        <translation>Rotate Left</translation>
    </message>
    <message>
        <source>Rotate Right</source>
        <translation>Rotate Right</translation>
    </message>
    <message>
        <source>Rotate 180°</source>
        <translation>Rotate 180°</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>Save as image</source>
        <translation>Save as image</translation>
    </message>
    <message>
        <source>View</source>
        <translation>View</translation>
    </message>
    <message>
        <source>With Preview</source>
        <translation>With Preview</translation>
    </message>
    <message>
        <source>Without Preview</source>
        <translation>Without Preview</translation>
    </message>
    <message>
        <source>Thumbnails</source>
        <translation>Thumbnails</translation>
    </message>
    <message>
        <source>Actual size</source>
        <translation>Actual size</translation>
    </message>
    <message>
        <source>Fit to width</source>
        <translation>Fit to width</translation>
    </message>
    <message>
        <source>Fit to height</source>
        <translation>Fit to height</translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>Zoom out</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>Setting</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Do not check for updates</source>
        <translation>Do not check for updates</translation>
    </message>
    <message>
        <source>I give consent to send anonymous usage stats to Kestrix</source>
        <translation>I give consent to send anonymous usage stats to Kestrix</translation>
    </message>
    <message>
        <source>Privacy policy</source>
        <translation>Privacy policy</translation>
    </message>
    <message>
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>Getting Started</source>
        <translation>Getting Started</translation>
    </message>
    <message>
        <source>User Manual</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>Shortcut window</source>
        <translation>Shortcut window</translation>
    </message>
    <message>
        <source>Contact Support</source>
        <translation>Contact Support</translation>
    </message>
    <message>
        <source>Check for Updates</source>
        <translation>Check for Updates</translation>
    </message>
    <message>
        <source>About</source>
        <translation>About</translation>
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
    <name>MergeFilesList</name>
    <message>
        <source>Cannot add file: %1.
%2</source>
        <translation>Cannot add file: %1.
%2</translation>
    </message>
</context>
<context>
    <name>MergeWindow</name>
    <message>
        <source>Merge Files</source>
        <translation>Merge Files</translation>
    </message>
    <message>
        <source>Add files (PDF or image) by clicking the button or drag and drop here</source>
        <translation>Add files (PDF or image) by clicking the button or drag and drop here</translation>
    </message>
    <message>
        <source>Add files</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>Combine Files</source>
        <translation>Combine Files</translation>
    </message>
    <message>
        <source>These files could not be merged:</source>
        <translation>These files could not be merged:</translation>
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
    <name>PageContextMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Delete page</source>
        <translation>Delete page</translation>
    </message>
    <message>
        <source>Anticlockwise Rotation</source>
        <translation>Anticlockwise Rotation</translation>
    </message>
    <message>
        <source>Rotate Clockwise</source>
        <translation>Rotate Clockwise</translation>
    </message>
    <message>
        <source>180 Degree Rotation</source>
        <translation>180 Degree Rotation</translation>
    </message>
    <message>
        <source>Extract</source>
        <translation>Extract</translation>
    </message>
    <message>
        <source>Save page as image...</source>
        <translation>Save page as image...</translation>
    </message>
</context>
<context>
    <name>PageViewContextMenu</name>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Anticlockwise Rotation</source>
        <translation>Anticlockwise Rotation</translation>
    </message>
    <message>
        <source>Rotate Clockwise</source>
        <translation>Rotate Clockwise</translation>
    </message>
    <message>
        <source>180 Degree Rotation</source>
        <translation>180 Degree Rotation</translation>
    </message>
    <message>
        <source>Fullscreen mode</source>
        <translation>Fullscreen mode</translation>
    </message>
</context>
<context>
    <name>PasswordDialog</name>
    <message>
        <source>Wrong password. Try again.</source>
        <translation>Wrong password. Try again.</translation>
    </message>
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
    <name>PreviewArea</name>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>RecentFilesColumn</name>
    <message>
        <source>Recent files</source>
        <translation>Recent files</translation>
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
    <name>StartPageCentralArea</name>
    <message>
        <source>Drag and Drop your files here or</source>
        <translation>Drag and Drop your files here or</translation>
    </message>
    <message>
        <source>Browse file</source>
        <translation>Browse file</translation>
    </message>
    <message>
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>CreateTextLarge</source>
        <translation>Start a new PDF
from a blank page</translation>
    </message>
    <message>
        <source>CreateTextShort</source>
        <translation>A new blank PDF</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>EditTextLarge</source>
        <translation>Open a PDF document
ready for editing</translation>
    </message>
    <message>
        <source>EditTextShort</source>
        <translation>Open a PDF to edit</translation>
    </message>
    <message>
        <source>Merge</source>
        <translation>Merge</translation>
    </message>
    <message>
        <source>MergeTextLarge</source>
        <translation>Combine several files
into one PDF</translation>
    </message>
    <message>
        <source>MergeTextShort</source>
        <translation>Join files into a PDF</translation>
    </message>
    <message>
        <source>Convert</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>ConvertTextLarge</source>
        <translation>Turn PDF into other
formats and back</translation>
    </message>
    <message>
        <source>ConvertTextShort</source>
        <translation>Convert to or from PDF</translation>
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
    <name>TabContextMenu</name>
    <message>
        <source>Close tab</source>
        <translation>Close tab</translation>
    </message>
    <message>
        <source>Close all tabs</source>
        <translation>Close all tabs</translation>
    </message>
    <message>
        <source>Close other tabs</source>
        <translation>Close other tabs</translation>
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
    <name>TextContextMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>TextInputContextMenu</name>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Paste</source>
        <translation>Paste</translation>
    </message>
</context>
<context>
    <name>TextObjectContextMenu</name>
    <message>
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Cut</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Delete</translation>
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