<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar" sourcelanguage="en">
<context>
    <name>QObject</name>
    <message>
        <source>Close APP</source>
        <translation>إغلاق البرنامج</translation>
    </message>
    <message>
        <source>DbErr.</source>
        <translation>حدث خطأ أثناء إنشاء قاعدة البيانات. يرجى تشغيل البرنامج مرة أخرى، وإذا لم يعمل بعد ذلك فأبلغ الدعم الفني بالمشكلة.</translation>
    </message>
    <message>
        <source>Error %1 while downloading from %2</source>
        <translation>الخطأ %1 أثناء التنزيل من %2</translation>
    </message>
</context>
<context>
    <name>Win</name>
    <message>
        <source>Understand</source>
        <translation>فهمت</translation>
    </message>
    <message>
        <source>Rate Computation.</source>
        <translation>تؤدي زيادة سرعة التشغيل إلى زيادة حمل المعالجة بالنسبة نفسها، وقد تسبب انقطاعًا في التشغيل على الأجهزة ذات المعالجات الضعيفة.</translation>
    </message>
</context>
<context>
    <name>StoreErrorDialog</name>
    <message>
        <source>Reset APP</source>
        <translation>إعادة تعيين البرنامج</translation>
    </message>
    <message>
        <source>DB %1 Error.</source>
        <translation>حدث الخطأ %1 أثناء الوصول إلى قاعدة البيانات. قد تؤدي إعادة تعيين البرنامج إلى حل المشكلة.</translation>
    </message>
    <message>
        <source>DB Full.</source>
        <translation>القرص الذي يحفظ المكتبة ممتلئ، فلم يُحفظ التغيير. أفرغ بعض المساحة وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>DB Read Only %1.</source>
        <translation>لا يمكن الكتابة في ملف المكتبة %1. تأكد من أن مجلده قابل للكتابة وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>DB Busy.</source>
        <translation>نسخة أخرى من البرنامج تستخدم المكتبة. أغلقها وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>DB Opened Read Only %1.</source>
        <translation>لا يمكن الكتابة في ملف المكتبة %1: القرص ممتلئ أو مجلده للقراءة فقط. تظهر دوراتك وتُشغَّل الدروس المنزَّلة، لكن لن يُحفظ أي تغيير تجريه الآن. أفرغ بعض المساحة أو اجعل المجلد قابلًا للكتابة، ثم أعد تشغيل البرنامج.</translation>
    </message>
    <message>
        <source>Reset Confirm.</source>
        <translation>هل تريد إعادة تعيين البرنامج؟ ستُحذف مكتبتك وقائمة التنزيل والإعدادات والتقدم الذي لم يُرسل بعد، ويجب إضافة كل دورة من جديد برمز تفعيلها. تبقى الملفات المنزّلة في مجلداتها، وتُحفظ نسخة من ملف المكتبة التالف.</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>SessionView</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Exam Active.</source>
        <translation>لم ينتهِ الاختبار بعد.</translation>
    </message>
    <message>
        <source>Note Not Stored.</source>
        <translation>تعذّر حفظ الملاحظة. ما كتبته باقٍ في الحقل: حاول مرة أخرى بالضغط على Enter.</translation>
    </message>
    <message>
        <source>Result Refused %1.</source>
        <translation>لم يقبل الناشر نتيجتك في %1، لذا يُعدّ الاختبار غير مجتاز وأُقفلت العناصر التي تليه من جديد. أعد الاختبار لتتابع.</translation>
    </message>
</context>
<context>
    <name>WHead</name>
    <message>
        <source>Always on Top</source>
        <translation>دائمًا في المقدمة</translation>
    </message>
    <message>
        <source>Minimize</source>
        <translation>تصغير</translation>
    </message>
    <message>
        <source>Maximize</source>
        <translation>تكبير</translation>
    </message>
    <message>
        <source>Normalize</source>
        <translation>استعادة الحجم</translation>
    </message>
    <message>
        <source>Full Screen</source>
        <translation>ملء الشاشة</translation>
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
        <translation>جهاز الصوت %1 غير متصل، لذا يعمل صوت الدرس على الجهاز الافتراضي.</translation>
    </message>
</context>
<context>
    <name>WMain</name>
    <message>
        <source>Toggle Sidebar</source>
        <translation>إظهار/إخفاء الشريط الجانبي</translation>
    </message>
    <message>
        <source>Captions Off</source>
        <translation>إيقاف الترجمة المرئية</translation>
    </message>
</context>
<context>
    <name>WFoot</name>
    <message>
        <source>Play/Pause</source>
        <translation>تشغيل/إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Open Sidebar</source>
        <translation>فتح الشريط الجانبي</translation>
    </message>
    <message>
        <source>Add Note</source>
        <translation>إضافة ملاحظة</translation>
    </message>
    <message>
        <source>Note Placeholder.</source>
        <translation>ملاحظة عند هذه الثانية: Enter يحفظها، Esc يلغيها</translation>
    </message>
    <message>
        <source>Captions</source>
        <translation>الترجمة المرئية</translation>
    </message>
    <message>
        <source>Position</source>
        <translation>موضع التشغيل</translation>
    </message>
    <message>
        <source>%1 of %2</source>
        <translation>%1 من %2</translation>
    </message>
</context>
<context>
    <name>WGain</name>
    <message>
        <source>Mute/Unmute</source>
        <translation>كتم/إلغاء كتم الصوت</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>مستوى الصوت</translation>
    </message>
</context>
<context>
    <name>MError</name>
    <message>
        <source>Retry</source>
        <translation>إعادة المحاولة</translation>
    </message>
    <message>
        <source>Redownload</source>
        <translation>إعادة التنزيل</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>الانتقال إلى الاختبار</translation>
    </message>
    <message>
        <source>App DL</source>
        <translation>تنزيل الإصدار الجديد</translation>
    </message>
    <message>
        <source>Err Help</source>
        <translation>مساعدة بشأن الخطأ</translation>
    </message>
    <message>
        <source>Net Help</source>
        <translation>مساعدة بشأن خطأ الشبكة</translation>
    </message>
    <message>
        <source>App UpNew.</source>
        <translation>يتوفر إصدار جديد من البرنامج.</translation>
    </message>
    <message>
        <source>App Net %1.</source>
        <translation>حدث خطأ الشبكة %1 أثناء الاتصال بالخادم.</translation>
    </message>
    <message>
        <source>App Aduio %1.</source>
        <translation>الخطأ %1 في تشغيل الصوت.</translation>
    </message>
    <message>
        <source>App Exam.</source>
        <translation>لم تجتز الاختبار المطلوب مسبقًا لهذا الجزء.</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>إضافة دورة</translation>
    </message>
    <message>
        <source>App Activate.</source>
        <translation>لم تُفعَّل هذه الدورة على هذا الجهاز. أدخل رمز تفعيلها عبر «إضافة دورة» لاستخدامها هنا.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>حدث الخطأ %1 أثناء فتح الملف.</translation>
    </message>
    <message>
        <source>File Read %1.</source>
        <translation>حدث الخطأ %1 أثناء قراءة الملف.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>حدث الخطأ %1 أثناء كتابة الملف.</translation>
    </message>
    <message>
        <source>File Space %1 &lt; %2.</source>
        <translation>حرّر ما لا يقل عن %2 ميغابايت من المساحة على محرك الأقراص %1.</translation>
    </message>
    <message>
        <source>File Parse.</source>
        <translation>حدث خطأ أثناء معالجة الملف. إذا تكرر ذلك فاحذف الملف ونزّله مرة أخرى.</translation>
    </message>
    <message>
        <source>App UpReq.</source>
        <translation>لم يعد هذا الإصدار من البرنامج مدعومًا، يرجى تنزيل الإصدار الجديد وتثبيته.</translation>
    </message>
    <message>
        <source>DL Unknown.</source>
        <translation>لم يرفع الناشر هذا الملف إلى الخادم أو أزاله منه.</translation>
    </message>
    <message>
        <source>DL UpReq.</source>
        <translation>يتطلب تشغيل هذا الملف إصدارًا أحدث من البرنامج.</translation>
    </message>
    <message>
        <source>DL Incomplete.</source>
        <translation>لم يكتمل رفع هذا الملف بعد.</translation>
    </message>
    <message>
        <source>App Play %1.</source>
        <translation>حدث الخطأ %1 أثناء تشغيل الملف.</translation>
    </message>
    <message>
        <source>Unknown Error %1.</source>
        <translation>حدث خطأ غير معروف %1.</translation>
    </message>
</context>
<context>
    <name>MExam</name>
    <message>
        <source>End Exam</source>
        <translation>إنهاء الاختبار</translation>
    </message>
    <message>
        <source>Start Exam</source>
        <translation>بدء الاختبار</translation>
    </message>
    <message>
        <source>Exam Settings Unreadable.</source>
        <translation>› لا يمكن بدء هذا الاختبار: مدته أو درجة النجاح أو مهلة إعادته كما أرسلها الناشر غير مقروءة. اطلب من الناشر تصحيح الاختبار.</translation>
    </message>
    <message>
        <source>%1 d</source>
        <translation>%1 يوم</translation>
    </message>
    <message>
        <source>%1 h</source>
        <translation>%1 ساعة</translation>
    </message>
    <message>
        <source>%1 min</source>
        <translation>%1 دقيقة</translation>
    </message>
    <message>
        <source>%1 and %2</source>
        <translation>%1 و%2</translation>
    </message>
    <message>
        <source>Passed</source>
        <translation>تم اجتيازه</translation>
    </message>
    <message>
        <source>Needed for the Next Lessons</source>
        <translation>مطلوب للدروس التالية</translation>
    </message>
    <message>
        <source>Pass Mark: %1</source>
        <translation>درجة النجاح: %1٪</translation>
    </message>
    <message>
        <source>Exam Time: %1 min</source>
        <translation>مدة الاختبار: %1 دقيقة</translation>
    </message>
    <message>
        <source>Retake: %1</source>
        <translation>إعادة الاختبار بعد: %1</translation>
    </message>
    <message>
        <source>› Could Not Reach the Server.</source>
        <translation>› تعذّر الاتصال بالخادم.</translation>
    </message>
    <message>
        <source>› Exam Time Is Up.</source>
        <translation>› انتهى وقت الاختبار.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Reached.</source>
        <translation>› %1 من %2 إجابات صحيحة، تم بلوغ درجة النجاح.</translation>
    </message>
    <message>
        <source>› %1 of %2 Answers Right, Pass Mark Not Reached.</source>
        <translation>› %1 من %2 إجابات صحيحة، لم تُبلغ درجة النجاح.</translation>
    </message>
    <message>
        <source>› Retake Possible In: %1</source>
        <translation>› يمكنك إعادة الاختبار بعد: %1</translation>
    </message>
    <message>
        <source>One Minute Left.</source>
        <translation>بقيت دقيقة واحدة.</translation>
    </message>
    <message>
        <source>Time Left</source>
        <translation>الوقت المتبقي</translation>
    </message>
</context>
<context>
    <name>SDownloads</name>
    <message>
        <source>Download List</source>
        <translation>قائمة التنزيل</translation>
    </message>
    <message>
        <source>Reset Errors</source>
        <translation>مسح الأخطاء</translation>
    </message>
    <message>
        <source>Pause/Download</source>
        <translation>إيقاف مؤقت/تنزيل</translation>
    </message>
    <message>
        <source>Downloads Help</source>
        <translation>مساعدة التنزيل</translation>
    </message>
    <message>
        <source>Downloads Off.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;التنزيل المجدول معطّل.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;لتفعيل التنزيل المجدول، حدّد وقت بدء التنزيل وانتهائه في إعدادات البرنامج.&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Downloads Empty.</source>
        <translation>&lt;div style="margin-bottom:2px;"&gt;&lt;b&gt;لم تتم إضافة أي ملف إلى قائمة التنزيل.&lt;/b&gt;&lt;/div&gt;
&lt;div&gt;لإضافة ملف إلى قائمة التنزيل، انقر عليه بزر الفأرة الأيمن واختر «إضافة إلى قائمة التنزيل».&lt;/div&gt;</translation>
    </message>
    <message>
        <source>Queue Left %1 %2.</source>
        <translation>الملفات المتبقية: %1 · %2 للتنزيل</translation>
    </message>
</context>
<context>
    <name>WDownload</name>
    <message>
        <source>Delete</source>
        <translation>حذف من قائمة التنزيل</translation>
    </message>
    <message>
        <source>File Space.</source>
        <translation>لم تكن هناك مساحة كافية على القرص لحفظ الملف.</translation>
    </message>
    <message>
        <source>File Open %1.</source>
        <translation>حدث الخطأ %1 أثناء فتح الملف.</translation>
    </message>
    <message>
        <source>File Write %1.</source>
        <translation>حدث الخطأ %1 أثناء كتابة الملف.</translation>
    </message>
    <message>
        <source>File Format.</source>
        <translation>أُنشئ هذا الملف بإصدار أحدث من البرنامج. احذفه لتنزيله من جديد.</translation>
    </message>
    <message>
        <source>Rate %1 %2.</source>
        <translation>%1/ث · المتبقي %2</translation>
    </message>
    <message>
        <source>Retry %1.</source>
        <translation>مشكلة في الاتصال (الخطأ %1)؛ تجري المحاولة من جديد.</translation>
    </message>
    <message>
        <source>Try Again</source>
        <translation>أعد المحاولة الآن</translation>
    </message>
    <message>
        <source>Aside Size.</source>
        <translation>لا يرسل الخادم هذا الملف بالحجم الذي تذكره الدورة؛ تُنزَّل الملفات الأخرى أولًا. أعد المحاولة لاحقًا أو بعد تحديث الدورة.</translation>
    </message>
    <message>
        <source>Aside %1.</source>
        <translation>فشل مرة بعد مرة (الخطأ %1)؛ تُنزَّل الملفات الأخرى أولًا، ويُعاد تجريب هذا الملف لاحقًا.</translation>
    </message>
</context>
<context>
    <name>MLoad</name>
    <message>
        <source>Network Help</source>
        <translation>مساعدة الشبكة</translation>
    </message>
</context>
<context>
    <name>WPane</name>
    <message>
        <source>Back to Courses</source>
        <translation>العودة إلى الدورات</translation>
    </message>
</context>
<context>
    <name>WSPane</name>
    <message>
        <source>Close Search</source>
        <translation>إغلاق البحث</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>بحث</translation>
    </message>
    <message>
        <source>No Results.</source>
        <translation>لم يُعثر على شيء.</translation>
    </message>
</context>
<context>
    <name>SCourses</name>
    <message>
        <source>Courses List</source>
        <translation>قائمة الدورات</translation>
    </message>
    <message>
        <source>Scheduled Downloads</source>
        <translation>التنزيلات المجدولة</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Add Course</source>
        <translation>إضافة دورة</translation>
    </message>
    <message>
        <source>Library Welcome.</source>
        <translation>مرحبًا! مكتبتك فارغة. أضف دورة بالمفتاح الذي تلقيته من الناشر.</translation>
    </message>
    <message>
        <source>Library Unreadable.</source>
        <translation>تعذّرت قراءة المكتبة، فلا يمكن عرض أي دورة الآن. لم يُحذف شيء: أعد تشغيل البرنامج، وإن بقيت المشكلة فأبلغ الدعم عنها.</translation>
    </message>
</context>
<context>
    <name>WCourse</name>
    <message>
        <source>Support Page</source>
        <translation>صفحة دعم الحزمة</translation>
    </message>
    <message>
        <source>Download Page</source>
        <translation>صفحة التنزيل</translation>
    </message>
    <message>
        <source>Show Storage Location</source>
        <translation>إظهار موقع التخزين</translation>
    </message>
    <message>
        <source>Change Storage Location</source>
        <translation>تغيير موقع التخزين</translation>
    </message>
    <message>
        <source>Delete Files</source>
        <translation>حذف الملفات</translation>
    </message>
    <message>
        <source>Delete Course</source>
        <translation>حذف الدورة</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>نسخ</translation>
    </message>
    <message>
        <source>Choose New Location</source>
        <translation>اختر موقعًا جديدًا</translation>
    </message>
    <message>
        <source>Delete %1 Files?</source>
        <translation>هل أنت متأكد من أنك تريد حذف ملفات «%1‏»؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Delete %1 Course?</source>
        <translation>لن يؤدي حذف الدورة إلى حذف ملفاتها. هل أنت متأكد من أنك تريد حذف «%1‏»؟</translation>
    </message>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 من %2 مكتمل</translation>
    </message>
    <message>
        <source>Last watched: %1</source>
        <translation>آخر ما شوهد: %1</translation>
    </message>
    <message>
        <source>Continue</source>
        <translation>متابعة</translation>
    </message>
    <message>
        <source>Reset Progress</source>
        <translation>إعادة ضبط التقدم</translation>
    </message>
    <message>
        <source>Reset %1 Progress?</source>
        <translation>هل أنت متأكد من أنك تريد إعادة ضبط تقدمك في %1؟</translation>
    </message>
</context>
<context>
    <name>WMedia</name>
    <message>
        <source>Add to Download List</source>
        <translation>إضافة إلى قائمة التنزيل</translation>
    </message>
    <message>
        <source>Delete File</source>
        <translation>حذف الملف</translation>
    </message>
    <message>
        <source>Delete %1 File?</source>
        <translation>هل أنت متأكد من أنك تريد حذف ملف «%1‏»؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
</context>
<context>
    <name>MediaFiles</name>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Files Not Deleted %1.</source>
        <translation>تعذّر حذف بعض الملفات في %1: قد يكون المجلد للقراءة فقط، أو قد يستخدمها برنامج آخر.</translation>
    </message>
</context>
<context>
    <name>SSettings</name>
    <message>
        <source>Settings</source>
        <translation>الإعدادات</translation>
    </message>
    <message>
        <source>Settings Help</source>
        <translation>مساعدة الإعدادات</translation>
    </message>
    <message>
        <source>General Settings</source>
        <translation>الإعدادات العامة</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>اللغة</translation>
    </message>
    <message>
        <source>Continue Playback</source>
        <translation>متابعة التشغيل من الموضع السابق عند بدء الفيديو</translation>
    </message>
    <message>
        <source>Pause on Focus Lost</source>
        <translation>الإيقاف المؤقت والاستئناف عند تغيّر تركيز النافذة</translation>
    </message>
    <message>
        <source>Play Next Lesson</source>
        <translation>تشغيل الدرس التالي تلقائيًا</translation>
    </message>
    <message>
        <source>Night Download</source>
        <translation>التنزيل الليلي</translation>
    </message>
    <message>
        <source>From</source>
        <translation>من الساعة</translation>
    </message>
    <message>
        <source>Till</source>
        <translation>حتى الساعة</translation>
    </message>
    <message>
        <source>Dl Warn.</source>
        <translation>يجب أن يبقى البرنامج مفتوحًا خلال هذه الفترة.</translation>
    </message>
    <message>
        <source>Network Settings</source>
        <translation>إعدادات الشبكة</translation>
    </message>
    <message>
        <source>Buffer</source>
        <translation>المخزن المؤقت</translation>
    </message>
    <message>
        <source>Download Low Complexity File</source>
        <translation>تنزيل الملف منخفض التعقيد</translation>
    </message>
    <message>
        <source>Video Settings</source>
        <translation>إعدادات الفيديو</translation>
    </message>
    <message>
        <source>Render Video Using GPU</source>
        <translation>عرض الفيديو باستخدام معالج الرسوميات (GPU)</translation>
    </message>
    <message>
        <source>Quality</source>
        <translation>الجودة</translation>
    </message>
    <message>
        <source>High</source>
        <translation>عالية</translation>
    </message>
    <message>
        <source>Medium</source>
        <translation>متوسطة</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>منخفضة</translation>
    </message>
    <message>
        <source>Audio Settings</source>
        <translation>إعدادات الصوت</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>جهاز الإخراج</translation>
    </message>
    <message>
        <source>Sample Type</source>
        <translation>نوع العينة</translation>
    </message>
    <message>
        <source>Sample Rate</source>
        <translation>معدل أخذ العينات</translation>
    </message>
    <message>
        <source>Mono Audio</source>
        <translation>صوت أحادي</translation>
    </message>
    <message>
        <source>Amplify Audio</source>
        <translation>تضخيم الصوت</translation>
    </message>
    <message>
        <source>Reset Database</source>
        <translation>إعادة تعيين قاعدة بيانات البرنامج</translation>
    </message>
    <message>
        <source>Language Change Restart.</source>
        <translation>سيُطبَّق تغيير اللغة بعد إعادة تشغيل البرنامج.</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>لاحقًا</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>إعادة التشغيل</translation>
    </message>
    <message>
        <source>Reset Database?</source>
        <translation>تؤدي إعادة تعيين البرنامج إلى حذف جميع الدورات المسجلة، لكنها لا تحذف الملفات. هل أنت متأكد من أنك تريد إعادة تعيين البرنامج؟</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>معطّل</translation>
    </message>
    <message>
        <source>Auto</source>
        <translation>تلقائي</translation>
    </message>
    <message>
        <source>Default Output Device</source>
        <translation>مخرج النظام الافتراضي</translation>
    </message>
    <message>
        <source>Reset DB</source>
        <translation>إعادة التعيين</translation>
    </message>
</context>
<context>
    <name>WAddCourse</name>
    <message>
        <source>Add Course</source>
        <translation>إضافة دورة</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>إضافة</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Activation Code</source>
        <translation>رمز التفعيل من موقع الناشر</translation>
    </message>
    <message>
        <source>Add Checking.</source>
        <translation>جارٍ التحقق من الرمز…</translation>
    </message>
    <message>
        <source>Add Wrong.</source>
        <translation>هذا الرمز غير صالح. تحقق منه وحاول مرة أخرى.</translation>
    </message>
    <message>
        <source>Add Net %1.</source>
        <translation>حدث خطأ في الشبكة %1 أثناء الاتصال بالخادم.</translation>
    </message>
    <message>
        <source>Add Bad.</source>
        <translation>أرسل الخادم ردًا لا يمكن للبرنامج استخدامه. يرجى المحاولة لاحقًا.</translation>
    </message>
    <message>
        <source>Add Store.</source>
        <translation>تعذر حفظ الدورات. يرجى المحاولة مرة أخرى.</translation>
    </message>
</context>
<context>
    <name>WContent</name>
    <message>
        <source>Item Broken.</source>
        <translation>لا يمكن فتح هذا العنصر؛ بياناته الواردة من الخادم تالفة.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Locked Item.</source>
        <translation>اجتز الاختبار الذي يسبق هذا الجزء لفتحه.</translation>
    </message>
    <message>
        <source>Done</source>
        <translation>مكتمل</translation>
    </message>
    <message>
        <source>Mark as Done</source>
        <translation>وضع علامة كمكتمل</translation>
    </message>
    <message>
        <source>Mark as Not Done</source>
        <translation>وضع علامة كغير مكتمل</translation>
    </message>
    <message>
        <source>Video</source>
        <translation>فيديو</translation>
    </message>
    <message>
        <source>Audio</source>
        <translation>صوت</translation>
    </message>
    <message>
        <source>Exam</source>
        <translation>اختبار</translation>
    </message>
    <message>
        <source>Article</source>
        <translation>مقالة</translation>
    </message>
    <message>
        <source>%1% watched</source>
        <translation>شوهد %1٪</translation>
    </message>
</context>
<context>
    <name>MText</name>
    <message>
        <source>(A picture is not shown: this article has more pictures than can be held at once.)</source>
        <translation>(لم تُعرض صورة: في هذه المقالة صور أكثر مما يمكن الاحتفاظ به معًا.)</translation>
    </message>
</context>
<context>
    <name>SafeHtml</name>
    <message>
        <source>The rest of this text is too long to show.</source>
        <translation>بقية هذا النص أطول من أن يُعرض.</translation>
    </message>
</context>
<context>
    <name>MNext</name>
    <message>
        <source>Next Lesson</source>
        <translation>الدرس التالي</translation>
    </message>
    <message>
        <source>Play Now</source>
        <translation>تشغيل الآن</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message>
        <source>Next Exam</source>
        <translation>الاختبار التالي</translation>
    </message>
    <message>
        <source>Go to Exam</source>
        <translation>الانتقال إلى الاختبار</translation>
    </message>
    <message>
        <source>Course Complete</source>
        <translation>اكتملت الدورة</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Course Complete.</source>
        <translation>لقد وصلت إلى نهاية هذه الدورة.</translation>
    </message>
    <message>
        <source>Next In %1.</source>
        <translation>يبدأ التشغيل بعد %1 ثانية</translation>
    </message>
</context>
<context>
    <name>SCourse</name>
    <message>
        <source>Notes</source>
        <translation>الملاحظات</translation>
    </message>
</context>
<context>
    <name>WNote</name>
    <message>
        <source>Edit Note</source>
        <translation>تعديل الملاحظة</translation>
    </message>
    <message>
        <source>Delete Note</source>
        <translation>حذف الملاحظة</translation>
    </message>
    <message>
        <source>Bookmark</source>
        <translation>إشارة مرجعية</translation>
    </message>
</context>
<context>
    <name>SNotes</name>
    <message>
        <source>Notes</source>
        <translation>الملاحظات</translation>
    </message>
    <message>
        <source>Export Notes</source>
        <translation>تصدير الملاحظات</translation>
    </message>
    <message>
        <source>No Notes.</source>
        <translation>لا ملاحظات بعد. اضغط N أو زر الإشارة المرجعية أثناء تشغيل الدرس لحفظ ملاحظة.</translation>
    </message>
    <message>
        <source>Notes Unreadable.</source>
        <translation>تعذّرت قراءة ملاحظات هذه الدورة. لم يُحذف شيء: أعد تشغيل البرنامج، وإن بقيت المشكلة فأبلغ الدعم عنها.</translation>
    </message>
    <message>
        <source>Markdown Files (*.md)</source>
        <translation>ملفات ماركداون (*.md)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
    <message>
        <source>Notes Not Written %1.</source>
        <translation>تعذّرت كتابة الملاحظات في %1.</translation>
    </message>
    <message>
        <source>Note Not Saved.</source>
        <translation>تعذّر حفظ الملاحظة؛ يبقى نصّها في الحقل.</translation>
    </message>
    <message>
        <source>Note Not Deleted.</source>
        <translation>تعذّر حذف الملاحظة.</translation>
    </message>
</context>
<context>
    <name>WKeys</name>
    <message>
        <source>Captions on or off</source>
        <translation>تشغيل الترجمة أو إيقافها</translation>
    </message>
    <message>
        <source>Always on Top</source>
        <translation>دائمًا في المقدمة</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>المسافة</translation>
    </message>
    <message>
        <source>Play or pause</source>
        <translation>تشغيل أو إيقاف مؤقت</translation>
    </message>
    <message>
        <source>Back or ahead 10 seconds</source>
        <translation>رجوع أو تقدّم ١٠ ثوانٍ</translation>
    </message>
    <message>
        <source>Volume up or down</source>
        <translation>رفع الصوت أو خفضه</translation>
    </message>
    <message>
        <source>Slower or faster</source>
        <translation>أبطأ أو أسرع</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>مفتاح Enter</translation>
    </message>
    <message>
        <source>Full screen on or off</source>
        <translation>ملء الشاشة أو الخروج منه</translation>
    </message>
    <message>
        <source>Esc</source>
        <translation>مفتاح Esc</translation>
    </message>
    <message>
        <source>Leave full screen, close or go back</source>
        <translation>الخروج من ملء الشاشة أو الإغلاق أو الرجوع</translation>
    </message>
    <message>
        <source>Note at this second</source>
        <translation>ملاحظة عند هذه الثانية</translation>
    </message>
    <message>
        <source>This sheet</source>
        <translation>هذه القائمة</translation>
    </message>
    <message>
        <source>Double-click</source>
        <translation>نقر مزدوج</translation>
    </message>
    <message>
        <source>Middle click</source>
        <translation>نقر بالزر الأوسط</translation>
    </message>
    <message>
        <source>Drag</source>
        <translation>سحب</translation>
    </message>
    <message>
        <source>Move the window</source>
        <translation>تحريك النافذة</translation>
    </message>
    <message>
        <source>Wheel</source>
        <translation>عجلة الفأرة</translation>
    </message>
    <message>
        <source>Back and forward buttons</source>
        <translation>زرّا الرجوع والتقدّم</translation>
    </message>
    <message>
        <source>Keyboard</source>
        <translation>لوحة المفاتيح</translation>
    </message>
    <message>
        <source>Mouse on the picture</source>
        <translation>الفأرة على الصورة</translation>
    </message>
    <message>
        <source>Keys and Gestures</source>
        <translation>المفاتيح والإيماءات</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>إغلاق</translation>
    </message>
</context>
<context>
    <name>WSegHead</name>
    <message>
        <source>%1 of %2 done</source>
        <translation>%1 من %2 مكتمل</translation>
    </message>
</context>
<context>
    <name>Captions</name>
    <message>
        <source>Track %1</source>
        <translation>المسار %1</translation>
    </message>
</context>
<context>
    <name>STranscript</name>
    <message>
        <source>Transcript</source>
        <translation>النص المكتوب</translation>
    </message>
    <message>
        <source>Back to Course</source>
        <translation>العودة إلى الدورة</translation>
    </message>
    <message>
        <source>Search Transcript</source>
        <translation>البحث في النص المكتوب</translation>
    </message>
    <message>
        <source>Captions after %1 are left out: a track lists at most %2.</source>
        <translation>الترجمات بعد %1 محذوفة: يعرض المسار %2 ترجمة على الأكثر.</translation>
    </message>
</context>
<context>
    <name>WQuestion</name>
    <message>
        <source>Question %1 of %2</source>
        <translation>السؤال %1 من %2</translation>
    </message>
    <message>
        <source>Option %1</source>
        <translation>الخيار %1</translation>
    </message>
</context>
<context>
    <name>WRate</name>
    <message>
        <source>Playback Rate</source>
        <translation>سرعة التشغيل</translation>
    </message>
</context>
</TS>
