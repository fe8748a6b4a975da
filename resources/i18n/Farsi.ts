<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fa" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>direction</source>
        <translation>rtl</translation>
    </message>
    <message>
        <source>Close APP</source>
        <translation>بستن برنامه</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>هنگام ساخت پایگاه داده خطایی رخ داد. لطفاً برنامه را دوباره اجرا کنید؛ اگر باز هم اجرا نشد، مشکل را به پشتیبانی گزارش دهید.</translation>
    </message>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>خطای %1 هنگام دریافت از %2</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Understand</source>
        <translation>متوجه شدم</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>افزایش سرعت پخش، بار پردازشی را به همان نسبت افزایش می‌دهد و در دستگاه‌هایی با پردازنده ضعیف ممکن است باعث وقفه در پخش شود.</translation>
    </message>
</context>
<context>
    <name>StoreErrorDialog</name>
    <message>
        <source>Reset APP</source>
        <translation>بازنشانی برنامه</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>هنگام دسترسی به پایگاه داده خطای %1 رخ داد. بازنشانی برنامه ممکن است مشکل را برطرف کند.</translation>
    </message>
    <message>
        <source>DB Full.</source>
        <translation>دیسکی که کتابخانه روی آن است پر شده و تغییر ذخیره نشد. کمی فضا آزاد کنید و دوباره امتحان کنید.</translation>
    </message>
    <message>
        <source>DB Read Only %1.</source>
        <translation>نمی‌توان در پرونده کتابخانه %1 نوشت. مطمئن شوید پوشه آن قابل نوشتن است و دوباره امتحان کنید.</translation>
    </message>
    <message>
        <source>DB Busy.</source>
        <translation>نسخه دیگری از برنامه در حال استفاده از کتابخانه است. آن را ببندید و دوباره امتحان کنید.</translation>
    </message>
    <message>
        <source>DB Opened Read Only %1.</source>
        <translation>نمی‌توان در پرونده کتابخانه %1 نوشت: دیسک پر است یا پوشه آن فقط‌خواندنی است. دوره‌های شما نمایش داده می‌شوند و درس‌های بارگیری‌شده پخش می‌شوند، اما هیچ تغییری که اکنون بدهید نگه داشته نمی‌شود. کمی فضا آزاد کنید یا پوشه را قابل نوشتن کنید و سپس برنامه را دوباره باز کنید.</translation>
    </message>
    <message>
        <source>Reset Confirm.</source>
        <translation>برنامه بازنشانی شود؟ کتابخانه، فهرست دریافت، تنظیمات و پیشرفتی که هنوز ارسال نشده پاک می‌شوند و هر دوره باید دوباره با کد فعال‌سازی‌اش افزوده شود. فایل‌های دریافت‌شده در پوشه‌هایشان می‌مانند و نسخه‌ای از پرونده آسیب‌دیده کتابخانه نگه داشته می‌شود.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
</context>
<context>
    <name>SessionView</name>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>آزمون هنوز تمام نشده است.</translation>
    </message>
    <message>
        <source>Note Not Stored.</source>
        <translation>یادداشت ذخیره نشد. آنچه نوشتید در کادر می‌ماند: برای تلاش دوباره Enter را بزنید.</translation>
    </message>
    <message>
        <source>Result Refused %1.</source>
        <translation>ناشر نتیجهٔ شما در %1 را نپذیرفت؛ این آزمون قبول‌نشده به شمار می‌آید و موارد پس از آن دوباره قفل شدند. برای ادامه، آزمون را دوباره بدهید.</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>همیشه در بالا</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>کوچک کردن</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>بزرگ کردن</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>اندازه عادی</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>تمام صفحه</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>خروج</translation>
    </message>
</context>
<context>
    <name>Decoder</name>
    <message>
        <source>Sound Device Missing %1.</source>
        <translation>دستگاه صوتی %1 وصل نیست؛ صدای درس از دستگاه پیش‌فرض پخش می‌شود.</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>نمایش/پنهان کردن نوار کناری</translation>
    </message>
    <message>
        <source>Captions Off</source>
        <translation>بدون زیرنویس</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>پخش/توقف</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>باز کردن نوار کناری</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>افزودن یادداشت</translation>
    </message>
    <message>
        <source>Note Placeholder.</source>
        <translation>یادداشت در این ثانیه: Enter نگه می‌دارد، Esc رها می‌کند</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>زیرنویس</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>موقعیت پخش</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 از %2</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>قطع/وصل صدا</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>بلندی صدا</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>تلاش دوباره</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>دریافت دوباره</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>رفتن به آزمون</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>دریافت نسخه جدید</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>راهنمای خطا</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>راهنمای خطای شبکه</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>نسخه جدید برنامه منتشر شده است.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>هنگام اتصال به سرور خطای شبکه %1 رخ داد.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>خطای %1 در پخش صدا.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>آزمون پیش‌نیاز این بخش را نگذرانده‌اید.</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>افزودن دوره</translation>
    </message>
    <message>
        <source>App Activate.</source>
        <translation>این دوره روی این دستگاه فعال نشده است. برای استفاده از آن در اینجا، کد فعال‌سازی‌اش را با «افزودن دوره» وارد کنید.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>هنگام باز کردن فایل خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>هنگام خواندن فایل خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>هنگام نوشتن فایل خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>دست‌کم %2 مگابایت از فضای درایو %1 را آزاد کنید.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>هنگام پردازش فایل خطایی رخ داد. اگر دوباره تکرار شد، فایل را حذف و دوباره دریافت کنید.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>این نسخه از برنامه دیگر پشتیبانی نمی‌شود؛ لطفاً نسخه جدید را دریافت و نصب کنید.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>این فایل توسط ناشر روی سرور بارگذاری نشده یا از آن حذف شده است.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>پخش این فایل به نسخه جدیدتری از برنامه نیاز دارد.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>بارگذاری این فایل هنوز کامل نشده است.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>هنگام پخش فایل خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>Unknown Error %1.</source>
        <translation>خطای ناشناخته %1 رخ داد.</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>پایان آزمون</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>شروع آزمون</translation>
    </message>
    <message>
        <source>Exam Settings Unreadable.</source>
        <translation>› این آزمون را نمی‌توان شروع کرد: مدت، حداقل درصد یا زمان شرکت مجدد آن از سوی ناشر خوانا نیست. از ناشر بخواهید آزمون را اصلاح کند.</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 روز</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ساعت</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 دقیقه</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 و %2</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>گذرانده شده</translation>
    </message>
    <message>
        <source>Needed for the Next Lessons</source>
        <translation>پیش نیاز مطالب بعدی</translation>
    </message>
    <message>
        <source>Pass Mark: %1</source>
        <translation>حداقل درصد صحیح: %1</translation>
    </message>
    <message>
        <source>Exam Time: %1 min</source>
        <translation>مدت آزمون: %1 دقیقه</translation>
    </message>
    <message>
        <source>Retake: %1</source>
        <translation>شرکت مجدد: %1</translation>
    </message>
    <message>
        <source>› Could Not Reach the Server.</source>
        <translation>› ارتباط با سرور برقرار نشد.</translation>
    </message>
    <message>
        <source>› Exam Time Is Up.</source>
        <translation>› زمان آزمون پایان یافت.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Reached.</source>
        <translation>› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب شد.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Not Reached.</source>
        <translation>› پاسخ صحیح به %1 از %2 سوال، حداقل نمره کسب نشد.</translation>
    </message>
    <message>
        <source>› Retake Possible In: %1</source>
        <translation>› شرکت مجدد در آزمون پس از: %1</translation>
    </message>
    <message>
        <source>One Minute Left.</source>
        <translation>یک دقیقه باقی مانده است.</translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation>زمان باقی‌مانده</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>فهرست دریافت</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>پاک کردن خطاها</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>توقف/دریافت</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>راهنمای دریافت</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;دریافت زمان‌بندی‌شده غیرفعال است.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;برای فعال کردن دریافت زمان‌بندی‌شده، ساعت شروع و پایان دریافت را در تنظیمات برنامه مشخص کنید.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;هیچ فایلی به فهرست دریافت اضافه نشده است.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;برای افزودن فایل به فهرست دریافت، روی آن راست‌کلیک کنید و «افزودن به فهرست دریافت» را انتخاب کنید.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Queue Left %1 %2.</source>
        <translation>فایل‌های باقی‌مانده: %1 · %2 برای دریافت</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>حذف از فهرست دریافت</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>فضای کافی برای ذخیره فایل روی دیسک وجود نداشت.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>هنگام باز کردن فایل خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>هنگام نوشتن فایل خطای %1 رخ داد.</translation>
    </message>
    <message>
        <source>File Format.</source>
        <translation>این فایل با نسخه جدیدتری از برنامه ساخته شده است. برای دریافت دوباره، آن را حذف کنید.</translation>
    </message>
    <message>
        <source>Rate %1 %2.</source>
        <translation>%1 در ثانیه · %2 مانده</translation>
    </message>
    <message>
        <source>Retry %1.</source>
        <translation>مشکل در اتصال (خطای %1)؛ دوباره تلاش می‌شود.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>اکنون دوباره تلاش کن</translation>
    </message>
    <message>
        <source>Aside Size.</source>
        <translation>سرور این فایل را با اندازه‌ای که دوره می‌گوید نمی‌فرستد؛ فایل‌های دیگر زودتر دریافت می‌شوند. بعداً یا پس از به‌روز شدن دوره دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Aside %1.</source>
        <translation>چند بار پشت سر هم ناموفق بود (خطای %1)؛ فایل‌های دیگر زودتر دریافت می‌شوند و این یکی بعداً دوباره امتحان می‌شود.</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>راهنمای شبکه</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>بازگشت به دوره‌ها</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Close Search</source>
        <translation>بستن جستجو</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>جستجو</translation>
    </message>
    <message>
        <source>No Results.</source>
        <translation>چیزی پیدا نشد.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>فهرست دوره‌ها</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>دریافت زمان‌بندی‌شده</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>افزودن دوره</translation>
    </message>
    <message>
        <source>Library Welcome.</source>
        <translation>خوش آمدید! کتابخانه شما خالی است. با کلیدی که از ناشر دریافت کرده‌اید یک دوره اضافه کنید.</translation>
    </message>
    <message>
        <source>Library Unreadable.</source>
        <translation>کتابخانه خوانده نشد، بنابراین اکنون هیچ دوره‌ای فهرست نمی‌شود. چیزی پاک نشده است: برنامه را دوباره باز کنید و اگر مشکل ماند، آن را به پشتیبانی گزارش دهید.</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>صفحه پشتیبانی بسته</translation>
    </message>
    <message>
        <source>Download Page</source>
        <translation>صفحه دریافت</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>نمایش محل ذخیره</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>تغییر محل ذخیره</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>حذف فایل‌ها</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>حذف دوره</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>کپی</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>انتخاب محل جدید</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>آیا از حذف فایل‌های «%1‏» اطمینان دارید؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>با حذف دوره، فایل‌های آن حذف نمی‌شوند. آیا از حذف «%1‏» اطمینان دارید؟</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 از %2 انجام شده</translation>
    </message>
    <message>
        <source>Last watched: %1</source>
        <translation>آخرین بازدید: %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>ادامه</translation>
    </message>
    <message>
        <source>Reset Progress</source>
        <translation>پاک کردن پیشرفت</translation>
    </message>
    <message>
        <source>Reset %1 Progress?</source>
        <translation>آیا مطمئنید که می‌خواهید پیشرفت خود در %1 را پاک کنید؟</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>افزودن به فهرست دریافت</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>حذف فایل</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>آیا از حذف فایل «%1‏» اطمینان دارید؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
</context>
<context>
    <name>MediaFiles</name>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Files Not Deleted %1.</source>
        <translation>برخی از فایل‌های پوشهٔ %1 حذف نشدند: شاید پوشه فقط‌خواندنی باشد یا برنامهٔ دیگری از آن‌ها استفاده کند.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>تنظیمات</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>راهنمای تنظیمات</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>تنظیمات عمومی</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>زبان</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>ادامه پخش از جای قبلی هنگام شروع ویدیو</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>توقف و ادامه پخش با تغییر فوکوس پنجره</translation>
    </message>
    <message>
        <source>Play Next Lesson</source>
        <translation>پخش خودکار درس بعدی</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>دریافت شبانه</translation>
    </message>
    <message>
        <source>From</source>
        <translation>از ساعت</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>تا ساعت</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>برنامه باید در این بازه زمانی باز باشد.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>تنظیمات شبکه</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>بافر</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>دریافت فایل با پیچیدگی کم</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>تنظیمات ویدیو</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>نمایش ویدیو با پردازنده گرافیکی (GPU)</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>کیفیت</translation>
    </message>
    <message>
        <source>High</source>
        <translation>بالا</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>متوسط</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>پایین</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>تنظیمات صدا</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>خروجی</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>نوع نمونه</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>نرخ نمونه‌برداری</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>صدای تک‌کاناله</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>تقویت صدا</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>بازنشانی پایگاه داده برنامه</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>تغییر زبان پس از اجرای دوباره برنامه اعمال می‌شود.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>بعداً</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>اجرای دوباره</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>بازنشانی برنامه همه دوره‌های ثبت‌شده را حذف می‌کند، اما فایل‌ها را حذف نمی‌کند. آیا از بازنشانی برنامه اطمینان دارید؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>خاموش</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>خودکار</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>خروجی پیش‌فرض سیستم</translation>
    </message>
    <message>
        <source>Reset DB</source>
        <translation>بازنشانی</translation>
    </message>
</context>
<context>
    <name>WAddCourse</name>
    <message>
        <source>Add Course</source>
        <translation>افزودن دوره</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>افزودن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Activation Code</source>
        <translation>کد فعال‌سازی از سایت ناشر</translation>
    </message>
    <message>
        <source>Add Checking.</source>
        <translation>در حال بررسی کد…</translation>
    </message>
    <message>
        <source>Add Wrong.</source>
        <translation>این کد معتبر نیست. آن را بررسی کنید و دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Add Net %1.</source>
        <translation>هنگام اتصال به سرور خطای شبکه %1 رخ داد.</translation>
    </message>
    <message>
        <source>Add Bad.</source>
        <translation>پاسخ سرور قابل استفاده نیست. لطفاً بعداً دوباره تلاش کنید.</translation>
    </message>
    <message>
        <source>Add Store.</source>
        <translation>دوره‌ها ذخیره نشدند. لطفاً دوباره تلاش کنید.</translation>
    </message>
</context>
<context>
    <name>WContent</name>
    <message>
        <source>Item Broken.</source>
        <translation>این مورد باز نمی‌شود؛ اطلاعاتی که از سرور آمده خراب است.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Locked Item.</source>
        <translation>برای باز کردن این بخش، آزمون پیش از آن را بگذرانید.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>انجام شده</translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation>علامت‌گذاری به عنوان انجام‌شده</translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation>علامت‌گذاری به عنوان انجام‌نشده</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>ویدیو</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>صوت</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>آزمون</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>مقاله</translation>
    </message>
    <message>
        <source>%1% watched</source>
        <translation>%1٪ دیده شده</translation>
    </message>
</context>
<context>
    <name>MText</name>
    <message>
        <source>(A picture is not shown: this article has more pictures than can be held at once.)</source>
        <translation>(تصویری نمایش داده نشد: این مقاله بیش از آن تصویر دارد که بتوان همه را یک‌جا نگه داشت.)</translation>
    </message>
</context>
<context>
    <name>SafeHtml</name>
    <message>
        <source>The rest of this text is too long to show.</source>
        <translation>بقیهٔ این متن برای نمایش بیش از اندازه طولانی است.</translation>
    </message>
</context>
<context>
    <name>MNext</name>
    <message>
        <source>Next Lesson</source>
        <translation>درس بعدی</translation>
    </message>
    <message>
        <source>Play Now</source>
        <translation>پخش فوری</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>انصراف</translation>
    </message>
    <message>
        <source>Next Exam</source>
        <translation>آزمون بعدی</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>رفتن به آزمون</translation>
    </message>
    <message>
        <source>Course Complete</source>
        <translation>دوره تمام شد</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Course Complete.</source>
        <translation>به پایان این دوره رسیده‌اید.</translation>
    </message>
    <message>
        <source>Next In %1.</source>
        <translation>پخش تا %1 ثانیه دیگر</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Notes</source>
        <translation>یادداشت‌ها</translation>
    </message>
</context>
<context>
    <name>WNote</name>
    <message>
        <source>Edit Note</source>
        <translation>ویرایش یادداشت</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>حذف یادداشت</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>نشانک</translation>
    </message>
</context>
<context>
    <name>SNotes</name>
    <message>
        <source>Notes</source>
        <translation>یادداشت‌ها</translation>
    </message>
    <message>
        <source>Export Notes</source>
        <translation>خروجی گرفتن از یادداشت‌ها</translation>
    </message>
    <message>
        <source>No Notes.</source>
        <translation>هنوز یادداشتی نیست. هنگام پخش درس، N یا دکمهٔ نشانک را بزنید تا یادداشتی نگه دارید.</translation>
    </message>
    <message>
        <source>Notes Unreadable.</source>
        <translation>یادداشت‌های این دوره خوانده نشد. چیزی پاک نشده است: برنامه را دوباره باز کنید و اگر مشکل ماند، آن را به پشتیبانی گزارش دهید.</translation>
    </message>
    <message>
        <source>Markdown Files (*.md)</source>
        <translation>پرونده‌های مارک‌داون (*.md)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
    <message>
        <source>Notes Not Written %1.</source>
        <translation>یادداشت‌ها در %1 نوشته نشد.</translation>
    </message>
    <message>
        <source>Note Not Saved.</source>
        <translation>یادداشت ذخیره نشد؛ متن آن در کادر می‌ماند.</translation>
    </message>
    <message>
        <source>Note Not Deleted.</source>
        <translation>یادداشت حذف نشد.</translation>
    </message>
</context>
<context>
    <name>WKeys</name>
    <message>
        <source>Captions on or off</source>
        <translation>روشن یا خاموش کردن زیرنویس</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>همیشه در بالا</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>فاصله</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>پخش یا توقف</translation>
    </message>
    <message>
        <source>Back or ahead 10 seconds</source>
        <translation>۱۰ ثانیه عقب یا جلو</translation>
    </message>
    <message>
        <source>Volume up or down</source>
        <translation>بلندتر یا آهسته‌تر کردن صدا</translation>
    </message>
    <message>
        <source>Slower or faster</source>
        <translation>آهسته‌تر یا تندتر</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>کلید Enter</translation>
    </message>
    <message>
        <source>Full screen on or off</source>
        <translation>تمام‌صفحه یا خروج از آن</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>کلید Esc</translation>
    </message>
    <message>
        <source>Leave full screen, close or go back</source>
        <translation>خروج از تمام‌صفحه، بستن یا بازگشت</translation>
    </message>
    <message>
        <source>Note at this second</source>
        <translation>یادداشت در این ثانیه</translation>
    </message>
    <message>
        <source>This sheet</source>
        <translation>همین فهرست</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>دوبار کلیک</translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation>کلیک میانی</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>کشیدن</translation>
    </message>
    <message>
        <source>Move the window</source>
        <translation>جابه‌جا کردن پنجره</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>چرخ ماوس</translation>
    </message>
    <message>
        <source>Back and forward buttons</source>
        <translation>دکمه‌های عقب و جلو</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>صفحه‌کلید</translation>
    </message>
    <message>
        <source>Mouse on the picture</source>
        <translation>ماوس روی تصویر</translation>
    </message>
    <message>
        <source>Keys and Gestures</source>
        <translation>کلیدها و حرکت‌ها</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>بستن</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 از %2 انجام شده</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Track %1</source>
        <translation>شیار %1</translation>
    </message>
</context>
<context>
    <name>STranscript</name>
    <message>
        <source>Transcript</source>
        <translation>متن گفتار</translation>
    </message>
    <message>
        <source>Back to Course</source>
        <translation>بازگشت به دوره</translation>
    </message>
    <message>
        <source>Search Transcript</source>
        <translation>جستجو در متن گفتار</translation>
    </message>
    <message>
        <source>Captions after %1 are left out: a track lists at most %2.</source>
        <translation>زیرنویس‌های پس از %1 آورده نشده‌اند: هر ترک حداکثر %2 زیرنویس دارد.</translation>
    </message>
</context>
<context>
    <name>WQuestion</name>
    <message>
        <source>Question %1 of %2</source>
        <translation>سوال %1 از %2</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>گزینه %1</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>سرعت پخش</translation>
    </message>
</context>
</TS>
