<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>direction</source>
        <translation>ltr</translation>
    </message>
    <message>
        <source>Close APP</source>
        <translation>Close the Program</translation>
    </message>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>Error %1 while downloading from %2</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>The program's database could not be opened. Please start the program again; if it still does not start, report the problem to support.</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Understand</source>
        <translation>Understand</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>Increasing the playback speed proportionally increases the processing load and in devices with a weak processor, it can cause an interruption in the playback.</translation>
    </message>
</context>
<context>
    <name>StoreErrorDialog</name>
    <message>
        <source>Reset APP</source>
        <translation>Reset the Program</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>Error %1 occurred while accessing the database. Resetting the program may solve the problem.</translation>
    </message>
    <message>
        <source>DB Full.</source>
        <translation>The disk that holds the library is full, so the change could not be saved. Free some space and try again.</translation>
    </message>
    <message>
        <source>DB Read Only %1.</source>
        <translation>The library file %1 cannot be written to. Check that its folder can be written and try again.</translation>
    </message>
    <message>
        <source>DB Busy.</source>
        <translation>Another copy of the program is using the library. Close it and try again.</translation>
    </message>
    <message>
        <source>DB Opened Read Only %1.</source>
        <translation>The library file %1 cannot be written to: the disk is full or its folder is read-only. Your courses show and downloaded lessons play, but nothing you change now is kept. Free some space or make the folder writable, then start the program again.</translation>
    </message>
    <message>
        <source>Reset Confirm.</source>
        <translation>Reset the program? Your library, download list, settings and the progress not yet sent are deleted, and each course must be added again with its activation code. Downloaded files stay in their folders, and a copy of the damaged library file is kept.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>SessionView</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>The exam is not over.</translation>
    </message>
    <message>
        <source>Note Not Stored.</source>
        <translation>The note could not be stored. What you typed stays in the field: press Enter to try again.</translation>
    </message>
    <message>
        <source>Result Refused %1.</source>
        <translation>The publisher did not accept your result of %1, so the exam counts as not passed and the items behind it are locked again. Take the exam again to go on.</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>Minimize</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>Maximize</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>Normalize</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>Full Screen</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>Decoder</name>
    <message>
        <source>Sound Device Missing %1.</source>
        <translation>The sound device %1 is not connected: the lesson plays on the default device.</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>Toggle Sidebar</translation>
    </message>
    <message>
        <source>Captions Off</source>
        <translation>Captions Off</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>Play/Pause</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>Open Sidebar</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>Add Note</translation>
    </message>
    <message>
        <source>Note Placeholder.</source>
        <translation>Note at this second: Enter keeps it, Esc drops it</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>Captions</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>Position</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 of %2</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>Mute/Unmute</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volume</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>Retry</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>Redownload</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>Go to Exam</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>Download New Version</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>Error Help</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>Network Error Help</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>A new version of the app is available.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>Network error %1 occurred while connecting to the server.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>Error %1 in playing audio.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>You have not passed the prerequisite test for this part.</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>Add Course</translation>
    </message>
    <message>
        <source>App Activate.</source>
        <translation>This course has not been activated on this device. Enter its activation code with Add Course to use it here.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>Error %1 occurred while opening the file.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>Error %1 occurred while reading the file.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>Error %1 occurred while writing the file.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>Free up at least %2 MB of space on drive %1.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>An error accured while processing the file, if it happens again, delete the file and download it again.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>This version of the app is no longer supported, please download and install the new version.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>This file is not uploaded or removed from the server by the publisher.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>This file requires a newer version of the app to be played.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>This file is not completely uploaded yet.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>Error %1 occurred while playing the file.</translation>
    </message>
    <message>
        <source>Unknown Error %1.</source>
        <translation>Unknown error %1 occurred.</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>End exam</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>Start exam</translation>
    </message>
    <message>
        <source>Exam Settings Unreadable.</source>
        <translation>› This exam cannot be started: its time, pass mark or retake wait from the publisher cannot be read. Ask the publisher to correct the exam.</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 d</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 h</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>Passed</translation>
    </message>
    <message>
        <source>Needed for the Next Lessons</source>
        <translation>Needed for the next lessons</translation>
    </message>
    <message>
        <source>Pass Mark: %1</source>
        <translation>Pass mark: %1%</translation>
    </message>
    <message>
        <source>Exam Time: %1 min</source>
        <translation>Exam time: %1 min</translation>
    </message>
    <message>
        <source>Retake: %1</source>
        <translation>Retake after: %1</translation>
    </message>
    <message>
        <source>› Could Not Reach the Server.</source>
        <translation>› Could not reach the server.</translation>
    </message>
    <message>
        <source>› Exam Time Is Up.</source>
        <translation>› The exam time is up.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Reached.</source>
        <translation>› %1 of %2 answers right: pass mark reached.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Not Reached.</source>
        <translation>› %1 of %2 answers right: pass mark not reached.</translation>
    </message>
    <message>
        <source>› Retake Possible In: %1</source>
        <translation>› You can take the exam again in %1</translation>
    </message>
    <message>
        <source>One Minute Left.</source>
        <translation>One minute left.</translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation>Time left</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>Download List</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>Reset Errors</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>Pause/Download</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>Download Help</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;Scheduled download is disabled.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;To activate the scheduled download, set the start and end time of the download in the program settings.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;No file has been added to the download list.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;To add a file to the download list, right-click on it and select Add to Download List.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Queue Left %1 %2.</source>
        <translation>Files left: %1 · %2 to fetch</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>Download Delete</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>There was not enough disk space to save the file.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>Error %1 occurred while opening the file.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>Error %1 occurred while writing the file.</translation>
    </message>
    <message>
        <source>File Format.</source>
        <translation>This file was made by a newer version of the program. Delete it to download it again.</translation>
    </message>
    <message>
        <source>Rate %1 %2.</source>
        <translation>%1/s · %2 left</translation>
    </message>
    <message>
        <source>Retry %1.</source>
        <translation>Connection problem (error %1); trying again.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>Try again now</translation>
    </message>
    <message>
        <source>Aside Size.</source>
        <translation>The server does not send this file at the size the course gives; the other files go first. Try again later, or once the course is updated.</translation>
    </message>
    <message>
        <source>Aside %1.</source>
        <translation>Failed again and again (error %1); the other files go first, and this one is tried later.</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>Network Help</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>Back to Courses</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Close Search</source>
        <translation>Close Search</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>No Results.</source>
        <translation>Nothing found.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>Courses List</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>Scheduled Downloads</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>Add Course</translation>
    </message>
    <message>
        <source>Library Welcome.</source>
        <translation>Welcome! Your library is empty. Add a course with the key you received from the publisher.</translation>
    </message>
    <message>
        <source>Library Unreadable.</source>
        <translation>The library could not be read, so no course can be listed now. Nothing has been deleted: start the program again, and if the problem stays, report it to support.</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>Package Support Page</translation>
    </message>
    <message>
        <source>Download Page</source>
        <translation>Download Page</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>Show Storage Location</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>Change Storage Location</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>Delete Files</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>Delete Course</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>Choose New Location</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>Are you sure you want to delete %1 files?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>Deleting the course will not delete its files. Are you sure you want to delete %1?</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 of %2 done</translation>
    </message>
    <message>
        <source>Last watched: %1</source>
        <translation>Last watched: %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>Reset Progress</source>
        <translation>Reset Progress</translation>
    </message>
    <message>
        <source>Reset %1 Progress?</source>
        <translation>Are you sure you want to reset your progress in %1?</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>Add to Download List</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>Delete File</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>Are you sure you want to delete %1 files?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>MediaFiles</name>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Files Not Deleted %1.</source>
        <translation>Some files in %1 could not be deleted: the folder may be read-only, or another program may be using them.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>Settings Help</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>General Settings</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>Continue Playback On Video Start</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>Pause and Resume on Window Focus</translation>
    </message>
    <message>
        <source>Play Next Lesson</source>
        <translation>Play the Next Lesson Automatically</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>Night Download</translation>
    </message>
    <message>
        <source>From</source>
        <translation>From</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>Till</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>Application must be open during this period.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>Buffer</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>Download Low Complexity File</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>Video Settings</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>Render Video Using GPU</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>Quality</translation>
    </message>
    <message>
        <source>High</source>
        <translation>High</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>Audio Settings</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Output</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>Sample Type</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>Sample Rate</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>Mono Audio</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>Amplify Audio</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>Reset Application Database</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>The new language shows once the program restarts. Restart now?</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>Resetting the program deletes all registered courses, but it wont delete the files. Are you sure to reset the program?</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>Auto</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>Default Output Device</translation>
    </message>
    <message>
        <source>Reset DB</source>
        <translation>Reset DB</translation>
    </message>
</context>
<context>
    <name>WAddCourse</name>
    <message>
        <source>Add Course</source>
        <translation>Add Course</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Activation Code</source>
        <translation>Activation code from the publisher&apos;s site</translation>
    </message>
    <message>
        <source>Add Checking.</source>
        <translation>Checking the code…</translation>
    </message>
    <message>
        <source>Add Wrong.</source>
        <translation>This code is not valid. Check it and try again.</translation>
    </message>
    <message>
        <source>Add Net %1.</source>
        <translation>Network error %1 occurred while connecting to the server.</translation>
    </message>
    <message>
        <source>Add Bad.</source>
        <translation>The server sent an answer the program cannot use. Please try again later.</translation>
    </message>
    <message>
        <source>Add Store.</source>
        <translation>The courses could not be saved. Please try again.</translation>
    </message>
</context>
<context>
    <name>WContent</name>
    <message>
        <source>Item Broken.</source>
        <translation>This item cannot be opened: its information from the server is damaged.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Locked Item.</source>
        <translation>Pass the exam before this item to open it.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation>Mark as Done</translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation>Mark as Not Done</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>Audio</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>Exam</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>Article</translation>
    </message>
    <message>
        <source>%1% watched</source>
        <translation>%1% watched</translation>
    </message>
</context>
<context>
    <name>MText</name>
    <message>
        <source>(A picture is not shown: this article has more pictures than can be held at once.)</source>
        <translation>(A picture is not shown: this article has more pictures than can be held at once.)</translation>
    </message>
</context>
<context>
    <name>SafeHtml</name>
    <message>
        <source>The rest of this text is too long to show.</source>
        <translation>The rest of this text is too long to show.</translation>
    </message>
</context>
<context>
    <name>MNext</name>
    <message>
        <source>Next Lesson</source>
        <translation>Up Next</translation>
    </message>
    <message>
        <source>Play Now</source>
        <translation>Play Now</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Next Exam</source>
        <translation>Up Next: an Exam</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>Go to Exam</translation>
    </message>
    <message>
        <source>Course Complete</source>
        <translation>Course Complete</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Course Complete.</source>
        <translation>You have reached the end of this course.</translation>
    </message>
    <message>
        <source>Next In %1.</source>
        <translation>Playing in %1 s</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
</context>
<context>
    <name>WNote</name>
    <message>
        <source>Edit Note</source>
        <translation>Edit Note</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>Delete Note</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>Bookmark</translation>
    </message>
</context>
<context>
    <name>SNotes</name>
    <message>
        <source>Notes</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Export Notes</source>
        <translation>Export Notes</translation>
    </message>
    <message>
        <source>No Notes.</source>
        <translation>No notes yet. Press N or the bookmark button while a lesson plays to keep one.</translation>
    </message>
    <message>
        <source>Notes Unreadable.</source>
        <translation>The notes of this course could not be read. Nothing has been deleted: start the program again, and if the problem stays, report it to support.</translation>
    </message>
    <message>
        <source>Markdown Files (*.md)</source>
        <translation>Markdown Files (*.md)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Notes Not Written %1.</source>
        <translation>The notes could not be written to %1.</translation>
    </message>
    <message>
        <source>Note Not Saved.</source>
        <translation>The note could not be saved; its text stays in the field.</translation>
    </message>
    <message>
        <source>Note Not Deleted.</source>
        <translation>The note could not be deleted.</translation>
    </message>
</context>
<context>
    <name>WKeys</name>
    <message>
        <source>Captions on or off</source>
        <translation>Captions on or off</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>Always on Top</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>Play or pause</translation>
    </message>
    <message>
        <source>Back or ahead 10 seconds</source>
        <translation>Back or ahead 10 seconds</translation>
    </message>
    <message>
        <source>Volume up or down</source>
        <translation>Volume up or down</translation>
    </message>
    <message>
        <source>Slower or faster</source>
        <translation>Slower or faster</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>Full screen on or off</source>
        <translation>Full screen on or off</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Leave full screen, close or go back</source>
        <translation>Leave full screen, close or go back</translation>
    </message>
    <message>
        <source>Note at this second</source>
        <translation>Note at this second</translation>
    </message>
    <message>
        <source>This sheet</source>
        <translation>This sheet</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>Double-click</translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation>Middle click</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>Drag</translation>
    </message>
    <message>
        <source>Move the window</source>
        <translation>Move the window</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>Wheel</translation>
    </message>
    <message>
        <source>Back and forward buttons</source>
        <translation>Back and forward buttons</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>Mouse on the picture</source>
        <translation>Mouse on the picture</translation>
    </message>
    <message>
        <source>Keys and Gestures</source>
        <translation>Keys and Gestures</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 of %2 done</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Track %1</source>
        <translation>Track %1</translation>
    </message>
</context>
<context>
    <name>STranscript</name>
    <message>
        <source>Transcript</source>
        <translation>Transcript</translation>
    </message>
    <message>
        <source>Back to Course</source>
        <translation>Back to Course</translation>
    </message>
    <message>
        <source>Search Transcript</source>
        <translation>Search Transcript</translation>
    </message>
    <message>
        <source>Captions after %1 are left out: a track lists at most %2.</source>
        <translation>Captions after %1 are left out: a track lists at most %2.</translation>
    </message>
</context>
<context>
    <name>WQuestion</name>
    <message>
        <source>Question %1 of %2</source>
        <translation>Question %1 of %2</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>Option %1</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>Playback Rate</translation>
    </message>
</context>
</TS>
