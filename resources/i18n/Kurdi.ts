<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ckb" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>direction</source>
        <translation>rtl</translation>
    </message>
    <message>
        <source>Close APP</source>
        <translation>داخستنی بەرنامە</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>لە کاتی دروستکردنی بنکەدراوەدا هەڵەیەک ڕوویدا. تکایە دووبارە بەرنامەکە بکەرەوە؛ ئەگەر هێشتا نەکرایەوە، کێشەکە بە بەشی پشتگیری ڕابگەیەنە.</translation>
    </message>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>هەڵەی %1 لە کاتی داگرتن لە %2</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Understand</source>
        <translation>تێگەیشتم</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>زیادکردنی خێرایی لێدان بە هەمان ڕێژە باری پرۆسێسکردن زیاد دەکات و لە ئامێرە پرۆسێسەر لاوازەکاندا دەکرێت ببێتە هۆی پچڕان لە لێدانەکەدا.</translation>
    </message>
</context>
<context>
    <name>StoreErrorDialog</name>
    <message>
        <source>Reset APP</source>
        <translation>ڕێکخستنەوەی بەرنامە</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>لە کاتی دەستگەیشتن بە بنکەدراوە هەڵەی %1 ڕوویدا. ڕێکخستنەوەی بەرنامەکە لەوانەیە کێشەکە چارەسەر بکات.</translation>
    </message>
    <message>
        <source>DB Full.</source>
        <translation>ئەو دیسکەی کتێبخانەکەی لەسەرە پڕ بووە و گۆڕانکارییەکە پاشەکەوت نەکرا. هەندێک شوێن بەتاڵ بکەرەوە و دووبارە هەوڵ بدەرەوە.</translation>
    </message>
    <message>
        <source>DB Read Only %1.</source>
        <translation>ناتوانرێت لە پەڕگەی کتێبخانەی %1 بنووسرێت. دڵنیابە کە دەکرێت لە فۆڵدەرەکەیدا بنووسرێت و دووبارە هەوڵ بدەرەوە.</translation>
    </message>
    <message>
        <source>DB Busy.</source>
        <translation>کۆپییەکی تری بەرنامەکە کتێبخانەکە بەکاردەهێنێت. دایبخە و دووبارە هەوڵ بدەرەوە.</translation>
    </message>
    <message>
        <source>DB Opened Read Only %1.</source>
        <translation>ناتوانرێت لە پەڕگەی کتێبخانەی %1 بنووسرێت: دیسکەکە پڕە یان فۆڵدەرەکەی تەنها بۆ خوێندنەوەیە. خولەکانت پیشان دەدرێن و وانە داگیراوەکان لێدەدرێن، بەڵام هیچ گۆڕانکارییەک کە ئێستا دەیکەیت هەڵناگیرێت. هەندێک شوێن بەتاڵ بکەرەوە یان ڕێگە بدە لە فۆڵدەرەکەدا بنووسرێت، پاشان بەرنامەکە دووبارە بکەرەوە.</translation>
    </message>
    <message>
        <source>Reset Confirm.</source>
        <translation>بەرنامەکە ڕێکبخرێتەوە؟ کتێبخانەکەت، لیستی داگرتن، ڕێکخستنەکان و ئەو پێشکەوتنەی هێشتا نەنێردراوە دەسڕێنەوە، و هەر خولێک دەبێت دووبارە بە کۆدی چالاککردنەکەی زیاد بکرێتەوە. پەڕگە داگیراوەکان لە فۆڵدەرەکانیاندا دەمێننەوە و کۆپییەک لە پەڕگە تێکچووەکەی کتێبخانە هەڵدەگیرێت.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
</context>
<context>
    <name>SessionView</name>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>تاقیکردنەوەکە هێشتا تەواو نەبووە.</translation>
    </message>
    <message>
        <source>Note Not Stored.</source>
        <translation>تێبینییەکە پاشەکەوت نەکرا. ئەوەی نووسیت لە خانەکەدا دەمێنێتەوە: بۆ هەوڵدانەوە Enter دابگرە.</translation>
    </message>
    <message>
        <source>Result Refused %1.</source>
        <translation>بڵاوکەرەوە ئەنجامەکەت لە %1 وەرنەگرت، بۆیە تاقیکردنەوەکە بە دەرنەچوو دادەنرێت و بابەتەکانی دوای ئەو دیسان قفڵ کران. بۆ بەردەوامبوون تاقیکردنەوەکە دووبارە بکەرەوە.</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>هەمیشە لە سەرەوە</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>بچووککردنەوە</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>گەورەکردن</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>قەبارەی ئاسایی</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>پڕبەشاشە</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>دەرچوون</translation>
    </message>
</context>
<context>
    <name>Decoder</name>
    <message>
        <source>Sound Device Missing %1.</source>
        <translation>ئامێری دەنگی %1 پەیوەست نییە؛ دەنگی وانەکە لە ئامێری بنەڕەتییەوە لێدەدرێت.</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>پیشاندان/شاردنەوەی شریتی لاتەنیشت</translation>
    </message>
    <message>
        <source>Captions Off</source>
        <translation>بێ ژێرنووس</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>لێدان/وەستان</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>کردنەوەی شریتی لاتەنیشت</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>زیادکردنی تێبینی</translation>
    </message>
    <message>
        <source>Note Placeholder.</source>
        <translation>تێبینی لەم چرکەیەدا: Enter هەڵیدەگرێت، Esc وازی لێدەهێنێت</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>ژێرنووس</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>شوێنی لێدان</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 لە %2</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>بێدەنگکردن/گەڕاندنەوەی دەنگ</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>بەرزیی دەنگ</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>هەوڵدانەوە</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>داگرتنەوە</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>چوون بۆ تاقیکردنەوە</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>داگرتنی وەشانی نوێ</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>ڕێنمایی هەڵە</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>ڕێنمایی هەڵەی تۆڕ</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>وەشانێکی نوێی بەرنامەکە بەردەستە.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>لە کاتی پەیوەندیکردن بە ڕاژەکارەوە هەڵەی تۆڕی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>هەڵەی %1 لە لێدانی دەنگدا.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>تاقیکردنەوەی پێشمەرجی ئەم بەشەت تێنەپەڕاندووە.</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>زیادکردنی خول</translation>
    </message>
    <message>
        <source>App Activate.</source>
        <translation>ئەم خولە لەسەر ئەم ئامێرە چالاک نەکراوە. بۆ بەکارهێنانی لێرە، کۆدی چالاککردنەکەی بە «زیادکردنی خول» بنووسە.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>لە کاتی کردنەوەی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>لە کاتی خوێندنەوەی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>لە کاتی نووسینی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>لانیکەم %2 مێگابایت شوێن لە درایڤی %1 چۆڵ بکە.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>لە کاتی پرۆسێسکردنی فایلەکەدا هەڵەیەک ڕوویدا. ئەگەر دووبارە بووەوە، فایلەکە بسڕەوە و دووبارە دایبگرەوە.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>ئەم وەشانەی بەرنامەکە چیتر پشتگیری ناکرێت، تکایە وەشانە نوێیەکە دابگرە و دایبمەزرێنە.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>ئەم فایلە لەلایەن بڵاوکەرەوە لەسەر ڕاژەکار بار نەکراوە یان لێی سڕاوەتەوە.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>لێدانی ئەم فایلە پێویستی بە وەشانێکی نوێتری بەرنامەکە هەیە.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>بارکردنی ئەم فایلە هێشتا تەواو نەبووە.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>لە کاتی لێدانی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>Unknown Error %1.</source>
        <translation>هەڵەیەکی نەناسراو ڕوویدا: %1.</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>کۆتاییهێنان بە تاقیکردنەوە</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>دەستپێکردنی تاقیکردنەوە</translation>
    </message>
    <message>
        <source>Exam Settings Unreadable.</source>
        <translation>› ناتوانرێت ئەم تاقیکردنەوەیە دەست پێبکرێت: ماوەکەی، نمرەی دەرچوون یان ماوەی دووبارەکردنەوەی لە بڵاوکەرەوەوە ناخوێنرێتەوە. داوا لە بڵاوکەرەوە بکە تاقیکردنەوەکە ڕاست بکاتەوە.</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 ڕۆژ</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 کاتژمێر</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 خولەک</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 و %2</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>تێپەڕێنراوە</translation>
    </message>
    <message>
        <source>Needed for the Next Lessons</source>
        <translation>پێویستە بۆ وانەکانی داهاتوو</translation>
    </message>
    <message>
        <source>Pass Mark: %1</source>
        <translation>نمرەی دەرچوون: %1٪</translation>
    </message>
    <message>
        <source>Exam Time: %1 min</source>
        <translation>ماوەی تاقیکردنەوە: %1 خولەک</translation>
    </message>
    <message>
        <source>Retake: %1</source>
        <translation>دووبارەکردنەوە دوای: %1</translation>
    </message>
    <message>
        <source>› Could Not Reach the Server.</source>
        <translation>› پەیوەندی بە ڕاژەکارەوە نەکرا.</translation>
    </message>
    <message>
        <source>› Exam Time Is Up.</source>
        <translation>› کاتی تاقیکردنەوە تەواو بوو.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Reached.</source>
        <translation>› %1 لە %2 وەڵام ڕاستن، نمرەی دەرچوون بەدەست هات.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Not Reached.</source>
        <translation>› %1 لە %2 وەڵام ڕاستن، نمرەی دەرچوون بەدەست نەهات.</translation>
    </message>
    <message>
        <source>› Retake Possible In: %1</source>
        <translation>› دەتوانیت دووبارە تاقیکردنەوەکە بکەیت دوای: %1</translation>
    </message>
    <message>
        <source>One Minute Left.</source>
        <translation>یەک خولەک ماوە.</translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation>کاتی ماوە</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>لیستی داگرتن</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>سڕینەوەی هەڵەکان</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>وەستان/داگرتن</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>ڕێنمایی داگرتن</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;داگرتنی خشتەکراو ناچالاکە.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;بۆ چالاککردنی داگرتنی خشتەکراو، کاتی دەستپێک و کۆتایی داگرتن لە ڕێکخستنەکانی بەرنامەدا دیاری بکە.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;هیچ فایلێک بۆ لیستی داگرتن زیاد نەکراوە.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;بۆ زیادکردنی فایلێک بۆ لیستی داگرتن، کلیکی ڕاستی لەسەر بکە و «زیادکردن بۆ لیستی داگرتن» هەڵبژێرە.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Queue Left %1 %2.</source>
        <translation>فایلە ماوەکان: %1 · %2 بۆ داگرتن</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>سڕینەوە لە لیستی داگرتن</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>شوێنی پێویست لەسەر دیسک نەبوو بۆ پاشەکەوتکردنی فایلەکە.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>لە کاتی کردنەوەی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>لە کاتی نووسینی فایلەکەدا هەڵەی %1 ڕوویدا.</translation>
    </message>
    <message>
        <source>File Format.</source>
        <translation>ئەم فایلە بە وەشانێکی نوێتری بەرنامەکە دروست کراوە. بیسڕەوە بۆ ئەوەی دووبارە دایبگریتەوە.</translation>
    </message>
    <message>
        <source>Rate %1 %2.</source>
        <translation>%1 لە چرکەیەکدا · %2 ماوە</translation>
    </message>
    <message>
        <source>Retry %1.</source>
        <translation>کێشە لە پەیوەندی (هەڵەی %1)؛ دووبارە هەوڵ دەدرێتەوە.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>ئێستا دووبارە هەوڵ بدەوە</translation>
    </message>
    <message>
        <source>Aside Size.</source>
        <translation>ڕاژەکار ئەم فایلە بەو قەبارەیەی خولەکە دەیڵێت نانێرێت؛ فایلەکانی تر پێشتر دادەگیرێن. دواتر یان دوای نوێکردنەوەی خولەکە دووبارە هەوڵ بدەوە.</translation>
    </message>
    <message>
        <source>Aside %1.</source>
        <translation>چەند جار لەسەر یەک سەرکەوتوو نەبوو (هەڵەی %1)؛ فایلەکانی تر پێشتر دادەگیرێن و ئەمە دواتر دووبارە تاقی دەکرێتەوە.</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>ڕێنمایی تۆڕ</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>گەڕانەوە بۆ خولەکان</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Close Search</source>
        <translation>داخستنی گەڕان</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>گەڕان</translation>
    </message>
    <message>
        <source>No Results.</source>
        <translation>هیچ شتێک نەدۆزرایەوە.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>لیستی خولەکان</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>داگرتنی خشتەکراو</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>زیادکردنی خول</translation>
    </message>
    <message>
        <source>Library Welcome.</source>
        <translation>بەخێربێیت! کتێبخانەکەت بەتاڵە. خولێک زیاد بکە بەو کلیلەی لە بڵاوکەرەوە وەرتگرتووە.</translation>
    </message>
    <message>
        <source>Library Unreadable.</source>
        <translation>کتێبخانەکە نەخوێندرایەوە، بۆیە ئێستا هیچ خولێک پیشان نادرێت. هیچ شتێک نەسڕاوەتەوە: بەرنامەکە دووبارە بکەرەوە و ئەگەر کێشەکە مایەوە، بە پشتیوانی ڕابگەیەنە.</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>پەڕەی پشتگیریی پاکێج</translation>
    </message>
    <message>
        <source>Download Page</source>
        <translation>پەڕەی داگرتن</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>پیشاندانی شوێنی پاشەکەوت</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>گۆڕینی شوێنی پاشەکەوت</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>سڕینەوەی فایلەکان</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>سڕینەوەی خول</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>لەبەرگرتنەوە</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>شوێنێکی نوێ هەڵبژێرە</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>دڵنیایت لە سڕینەوەی فایلەکانی «%1‏»؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>سڕینەوەی خولەکە فایلەکانی ناسڕێتەوە. دڵنیایت لە سڕینەوەی «%1‏»؟</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 لە %2 تەواوبووە</translation>
    </message>
    <message>
        <source>Last watched: %1</source>
        <translation>دوایین بینراو: %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>بەردەوامبوون</translation>
    </message>
    <message>
        <source>Reset Progress</source>
        <translation>سڕینەوەی پێشکەوتن</translation>
    </message>
    <message>
        <source>Reset %1 Progress?</source>
        <translation>دڵنیایت دەتەوێت پێشکەوتنەکەت لە %1 بسڕیتەوە؟</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>زیادکردن بۆ لیستی داگرتن</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>سڕینەوەی فایل</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>دڵنیایت لە سڕینەوەی فایلی «%1‏»؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
</context>
<context>
    <name>MediaFiles</name>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Files Not Deleted %1.</source>
        <translation>هەندێک لە پەڕگەکانی ناو %1 نەسڕانەوە: لەوانەیە فۆڵدەرەکە تەنها بۆ خوێندنەوە بێت، یان بەرنامەیەکی تر بەکاریان دەهێنێت.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>ڕێنمایی ڕێکخستنەکان</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>ڕێکخستنە گشتییەکان</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زمان</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>بەردەوامبوون لە شوێنی پێشوو</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>وەستان و بەردەوامبوون لەگەڵ گۆڕانی چالاکیی پەنجەرە</translation>
    </message>
    <message>
        <source>Play Next Lesson</source>
        <translation>لێدانی خۆکاری وانەی داهاتوو</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>داگرتنی شەوانە</translation>
    </message>
    <message>
        <source>From</source>
        <translation>لە کاتژمێر</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>تا کاتژمێر</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>بەرنامەکە دەبێت لەم ماوەیەدا کراوە بێت.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>ڕێکخستنەکانی تۆڕ</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>بافەر</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>داگرتنی فایلی کەم ئاڵۆز</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>ڕێکخستنەکانی ڤیدیۆ</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>پیشاندانی ڤیدیۆ بە پرۆسێسەری گرافیک (GPU)</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>کوالیتی</translation>
    </message>
    <message>
        <source>High</source>
        <translation>بەرز</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>مامناوەند</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>نزم</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>ڕێکخستنەکانی دەنگ</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>دەرچەی دەنگ</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>جۆری نموونە</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>ڕێژەی نموونە</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>دەنگی مۆنۆ</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>بەهێزکردنی دەنگ</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>ڕێکخستنەوەی بنکەدراوەی بەرنامە</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>گۆڕینی زمان دوای دەستپێکردنەوەی بەرنامەکە جێبەجێ دەبێت.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>دواتر</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>دەستپێکردنەوە</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>ڕێکخستنەوەی بەرنامە هەموو خولە تۆمارکراوەکان دەسڕێتەوە، بەڵام فایلەکان ناسڕێتەوە. دڵنیایت لە ڕێکخستنەوەی بەرنامەکە؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>کوژاوە</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>خۆکار</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>دەرچەی بنەڕەتی سیستەم</translation>
    </message>
    <message>
        <source>Reset DB</source>
        <translation>ڕێکخستنەوە</translation>
    </message>
</context>
<context>
    <name>WAddCourse</name>
    <message>
        <source>Add Course</source>
        <translation>زیادکردنی خول</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>زیادکردن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Activation Code</source>
        <translation>کۆدی چالاککردن لە ماڵپەڕی بڵاوکەرەوە</translation>
    </message>
    <message>
        <source>Add Checking.</source>
        <translation>کۆدەکە دەپشکنرێت…</translation>
    </message>
    <message>
        <source>Add Wrong.</source>
        <translation>ئەم کۆدە دروست نییە. بیپشکنە و دووبارە هەوڵ بدەرەوە.</translation>
    </message>
    <message>
        <source>Add Net %1.</source>
        <translation>هەڵەی تۆڕ %1 ڕوویدا لە کاتی پەیوەندیکردن بە ڕاژەکارەوە.</translation>
    </message>
    <message>
        <source>Add Bad.</source>
        <translation>وەڵامی ڕاژەکار بەکارنایەت. تکایە دواتر هەوڵ بدەرەوە.</translation>
    </message>
    <message>
        <source>Add Store.</source>
        <translation>خولەکان پاشەکەوت نەکران. تکایە دووبارە هەوڵ بدەرەوە.</translation>
    </message>
</context>
<context>
    <name>WContent</name>
    <message>
        <source>Item Broken.</source>
        <translation>ئەم بابەتە ناکرێتەوە؛ زانیارییەکانی لە ڕاژەکارەوە تێکچوون.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Locked Item.</source>
        <translation>بۆ کردنەوەی ئەم بەشە، تاقیکردنەوەی پێش ئەو تێپەڕێنە.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>تەواوبوو</translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation>نیشانکردن وەک تەواوبوو</translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation>نیشانکردن وەک تەواونەبوو</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>ڤیدیۆ</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>دەنگ</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>تاقیکردنەوە</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>وتار</translation>
    </message>
    <message>
        <source>%1% watched</source>
        <translation>%1٪ سەیرکراوە</translation>
    </message>
</context>
<context>
    <name>MText</name>
    <message>
        <source>(A picture is not shown: this article has more pictures than can be held at once.)</source>
        <translation>(وێنەیەک پیشان نەدرا: ئەم وتارە وێنەی زیاترە لەوەی بکرێت هەموویان پێکەوە ڕابگیرێن.)</translation>
    </message>
</context>
<context>
    <name>SafeHtml</name>
    <message>
        <source>The rest of this text is too long to show.</source>
        <translation>ئەوەی ماوە لەم دەقە زۆر درێژە بۆ پیشاندان.</translation>
    </message>
</context>
<context>
    <name>MNext</name>
    <message>
        <source>Next Lesson</source>
        <translation>وانەی داهاتوو</translation>
    </message>
    <message>
        <source>Play Now</source>
        <translation>ئێستا لێبدە</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>هەڵوەشاندنەوە</translation>
    </message>
    <message>
        <source>Next Exam</source>
        <translation>تاقیکردنەوەی داهاتوو</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>چوون بۆ تاقیکردنەوە</translation>
    </message>
    <message>
        <source>Course Complete</source>
        <translation>خولەکە تەواو بوو</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Course Complete.</source>
        <translation>گەیشتیتە کۆتایی ئەم خولە.</translation>
    </message>
    <message>
        <source>Next In %1.</source>
        <translation>لێدان دوای %1 چرکە</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Notes</source>
        <translation>تێبینییەکان</translation>
    </message>
</context>
<context>
    <name>WNote</name>
    <message>
        <source>Edit Note</source>
        <translation>دەستکاریکردنی تێبینی</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>سڕینەوەی تێبینی</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>نیشانە</translation>
    </message>
</context>
<context>
    <name>SNotes</name>
    <message>
        <source>Notes</source>
        <translation>تێبینییەکان</translation>
    </message>
    <message>
        <source>Export Notes</source>
        <translation>هەناردەکردنی تێبینییەکان</translation>
    </message>
    <message>
        <source>No Notes.</source>
        <translation>هێشتا هیچ تێبینییەک نییە. کاتێک وانەیەک لێدەدرێت N یان دوگمەی نیشانە دابگرە بۆ هەڵگرتنی تێبینییەک.</translation>
    </message>
    <message>
        <source>Notes Unreadable.</source>
        <translation>تێبینییەکانی ئەم خولە نەخوێندرانەوە. هیچ شتێک نەسڕاوەتەوە: بەرنامەکە دووبارە بکەرەوە و ئەگەر کێشەکە مایەوە، بە پشتیوانی ڕابگەیەنە.</translation>
    </message>
    <message>
        <source>Markdown Files (*.md)</source>
        <translation>پەڕگەکانی مارکداون (*.md)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
    <message>
        <source>Notes Not Written %1.</source>
        <translation>تێبینییەکان لە %1 نەنووسران.</translation>
    </message>
    <message>
        <source>Note Not Saved.</source>
        <translation>تێبینییەکە پاشەکەوت نەکرا؛ دەقەکەی لە خانەکەدا دەمێنێتەوە.</translation>
    </message>
    <message>
        <source>Note Not Deleted.</source>
        <translation>تێبینییەکە نەسڕایەوە.</translation>
    </message>
</context>
<context>
    <name>WKeys</name>
    <message>
        <source>Captions on or off</source>
        <translation>ژێرنووس هەڵکردن یان کوژاندنەوە</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>هەمیشە لە سەرەوە</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>بۆشایی</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>لێدان یان وەستان</translation>
    </message>
    <message>
        <source>Back or ahead 10 seconds</source>
        <translation>١٠ چرکە بۆ دواوە یان بۆ پێشەوە</translation>
    </message>
    <message>
        <source>Volume up or down</source>
        <translation>بەرزکردنەوە یان نزمکردنەوەی دەنگ</translation>
    </message>
    <message>
        <source>Slower or faster</source>
        <translation>هێواشتر یان خێراتر</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>دوگمەی Enter</translation>
    </message>
    <message>
        <source>Full screen on or off</source>
        <translation>پڕشاشە یان دەرچوون لێی</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>دوگمەی Esc</translation>
    </message>
    <message>
        <source>Leave full screen, close or go back</source>
        <translation>دەرچوون لە پڕشاشە، داخستن یان گەڕانەوە</translation>
    </message>
    <message>
        <source>Note at this second</source>
        <translation>تێبینی لەم چرکەیەدا</translation>
    </message>
    <message>
        <source>This sheet</source>
        <translation>ئەم لیستە</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>دوو کرتە</translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation>کرتەی ناوەڕاست</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>ڕاکێشان</translation>
    </message>
    <message>
        <source>Move the window</source>
        <translation>جوڵاندنی پەنجەرە</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>خولی ماوس</translation>
    </message>
    <message>
        <source>Back and forward buttons</source>
        <translation>دوگمەکانی دواوە و پێشەوە</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>تەختەکلیل</translation>
    </message>
    <message>
        <source>Mouse on the picture</source>
        <translation>ماوس لەسەر وێنە</translation>
    </message>
    <message>
        <source>Keys and Gestures</source>
        <translation>دوگمەکان و جووڵەکان</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>داخستن</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 لە %2 تەواوبووە</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Track %1</source>
        <translation>ڕێچکەی %1</translation>
    </message>
</context>
<context>
    <name>STranscript</name>
    <message>
        <source>Transcript</source>
        <translation>دەقی قسەکان</translation>
    </message>
    <message>
        <source>Back to Course</source>
        <translation>گەڕانەوە بۆ خول</translation>
    </message>
    <message>
        <source>Search Transcript</source>
        <translation>گەڕان لە دەقی قسەکان</translation>
    </message>
    <message>
        <source>Captions after %1 are left out: a track lists at most %2.</source>
        <translation>ژێرنووسەکانی دوای %1 لابراون: هەر تراکێک لانیزۆر %2 ژێرنووس پیشان دەدات.</translation>
    </message>
</context>
<context>
    <name>WQuestion</name>
    <message>
        <source>Question %1 of %2</source>
        <translation>پرسیاری %1 لە %2</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>بژاردەی %1</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>خێرایی لێدان</translation>
    </message>
</context>
</TS>
