<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>classserver</name>
    <message>
        <source>%1 has no %2</source>
        <translation>%1 里没有 %2</translation>
    </message>
    <message>
        <source>%1 is not there yet</source>
        <translation>%1 还不存在</translation>
    </message>
    <message>
        <source>%1 is not at version %2</source>
        <translation>%1 的版本不是 %2</translation>
    </message>
    <message>
        <source>%1 is not a progress store</source>
        <translation>%1 不是成绩记录</translation>
    </message>
</context>
<context>
    <name>files</name>
    <message>
        <source>Cannot create a file beside</source>
        <translation>无法在旁边新建文件</translation>
    </message>
    <message>
        <source>Cannot write</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>Cannot replace</source>
        <translation>无法替换</translation>
    </message>
    <message>
        <source>Cannot create</source>
        <translation>无法新建</translation>
    </message>
    <message>
        <source>Cannot flush folder</source>
        <translation>无法把文件夹写到磁盘</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot;: %3</source>
        <translation>%1“%2”。
%3</translation>
    </message>
    <message>
        <source>Cannot read folder</source>
        <translation>无法读取文件夹</translation>
    </message>
    <message>
        <source>Cannot open</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <source>Cannot read</source>
        <translation>无法读取</translation>
    </message>
    <message>
        <source>Cannot create folder</source>
        <translation>无法新建文件夹</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”。
%2</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>无法把“%1”改名为“%2”。
%3</translation>
    </message>
    <message>
        <source>Cannot make a folder in</source>
        <translation>无法新建文件夹于</translation>
    </message>
    <message>
        <source>Cannot lock</source>
        <translation>无法锁定</translation>
    </message>
    <message>
        <source>The staging folder in &quot;%1&quot; kept vanishing</source>
        <translation>“%1”里的临时文件夹一再消失</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is a symbolic link: left as it is and taken as missing.</source>
        <translation>“%1”是符号链接：保持原样，当作不存在。</translation>
    </message>
</context>
<context>
    <name>packs</name>
    <message>
        <source>cannot make %1 readable for every account</source>
        <translation>无法让每个账户都能读取 %1</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a pack name: %2</source>
        <translation>“%1”不能作词库名：%2</translation>
    </message>
    <message>
        <source>%1 is the installed pack itself</source>
        <translation>%1 就是已安装的词库本身</translation>
    </message>
    <message>
        <source>a pack named &quot;%1&quot; is installed already (%2); add --replace to replace it</source>
        <translation>已经安装了名为“%1”的词库（%2）；要替换它，请加上 --replace</translation>
    </message>
    <message>
        <source>cannot make the folder &quot;%1&quot;</source>
        <translation>无法新建文件夹“%1”</translation>
    </message>
    <message>
        <source>book %1 unit %2, the stored unit, has no words</source>
        <translation>保存的单元（第%1册 第%2单元）没有单词</translation>
    </message>
    <message>
        <source>Cannot make a temporary folder: %1</source>
        <translation>无法新建临时文件夹。
%1</translation>
    </message>
    <message>
        <source>cannot make %1 readable for every account</source>
        <translation>无法让每个账户都能读取 %1</translation>
    </message>
</context>
<context>
    <name>progress</name>
    <message>
        <source>cannot add a learner</source>
        <translation>无法添加孩子</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1。
%2</translation>
    </message>
    <message>
        <source>there is no progress store at %1</source>
        <translation>%1 没有成绩记录</translation>
    </message>
    <message>
        <source>cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>%1 is not a progress database</source>
        <translation>%1 不是成绩记录数据库</translation>
    </message>
    <message>
        <source>%1 was made by a newer release (version %2)</source>
        <translation>%1 来自本程序更新的版本（版本 %2）</translation>
    </message>
    <message>
        <source>%1 is of an older version (%2); starting wordstudy once upgrades it</source>
        <translation>%1 来自较旧的版本（%2）；启动一次 wordstudy 就会升级它</translation>
    </message>
    <message>
        <source>no PostgreSQL store in this build</source>
        <translation>这个版本的程序不能把成绩记录放在 PostgreSQL 里</translation>
    </message>
    <message>
        <source>cannot make %1</source>
        <translation>无法新建 %1</translation>
    </message>
    <message>
        <source>cannot open</source>
        <translation>无法打开</translation>
    </message>
    <message>
        <source>not a progress database</source>
        <translation>不是成绩记录数据库</translation>
    </message>
    <message>
        <source>made by a newer release (version %1)</source>
        <translation>来自本程序更新的版本（版本 %1）</translation>
    </message>
    <message>
        <source>cannot write</source>
        <translation>无法写入</translation>
    </message>
    <message>
        <source>no foreign keys</source>
        <translation>不支持外键</translation>
    </message>
    <message>
        <source>cannot begin the upgrade</source>
        <translation>无法开始升级</translation>
    </message>
    <message>
        <source>upgrade from version %1 failed: %2</source>
        <translation>从版本 %1 升级失败。
%2</translation>
    </message>
    <message>
        <source>cannot check</source>
        <translation>无法检查</translation>
    </message>
    <message>
        <source>not a progress store (tables %1)</source>
        <translation>不是成绩记录（表 %1）</translation>
    </message>
    <message>
        <source>cannot prepare the statements</source>
        <translation>无法准备数据库语句</translation>
    </message>
    <message>
        <source>cannot begin</source>
        <translation>无法开始写入</translation>
    </message>
    <message>
        <source>cannot record</source>
        <translation>无法记录</translation>
    </message>
    <message>
        <source>cannot commit</source>
        <translation>无法保存</translation>
    </message>
    <message>
        <source>answer ids</source>
        <translation>答案编号</translation>
    </message>
    <message>
        <source>no upgrade from version %1</source>
        <translation>无法从版本 %1 升级</translation>
    </message>
    <message>
        <source>no WAL journal</source>
        <translation>无法使用 WAL 日志</translation>
    </message>
    <message>
        <source>no learner</source>
        <translation>没有孩子</translation>
    </message>
</context>
<context>
    <name>review</name>
    <message>
        <source>cannot read %1</source>
        <translation>无法读取 %1</translation>
    </message>
    <message>
        <source>cannot write %1 (%2)</source>
        <translation>无法写入 %1。
%2</translation>
    </message>
</context>
<context>
    <name>shell</name>
    <message>
        <source>cannot evaluate the memory model: %1</source>
        <translation>无法评估记忆模型：%1</translation>
    </message>
    <message>
        <source>how well the memory model predicts each learner&apos;s spelling, as CSV (without FILE: printed)</source>
        <translation>记忆模型对每个孩子拼写的预测有多准，以 CSV 给出（不给 FILE 则直接打印）</translation>
    </message>
    <message>
        <source>cannot write %1</source>
        <translation>无法写入 %1</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知选项“%1”</translation>
    </message>
    <message>
        <source>unexpected &quot;%1&quot;</source>
        <translation>多余的“%1”</translation>
    </message>
    <message>
        <source>unknown option &quot;--%1&quot;</source>
        <translation>未知选项“--%1”</translation>
    </message>
    <message>
        <source>--%1 takes no value</source>
        <translation>--%1 不带值</translation>
    </message>
    <message>
        <source>--%1 needs %2</source>
        <translation>--%1 需要 %2</translation>
    </message>
    <message>
        <source>--%1 and --%2 cannot be given together</source>
        <translation>--%1 和 --%2 不能同时使用</translation>
    </message>
    <message>
        <source>--%1 given twice</source>
        <translation>--%1 给了两次</translation>
    </message>
    <message>
        <source>Try &quot;%1 --help&quot; for more information.
</source>
        <translation>运行“%1 --help”查看更多说明。
</translation>
    </message>
    <message>
        <source>print this help and end</source>
        <translation>显示这段说明后结束</translation>
    </message>
    <message>
        <source>print the version and end</source>
        <translation>显示版本后结束</translation>
    </message>
    <message>
        <source>print nothing but errors (for scripts)</source>
        <translation>只显示错误（供脚本使用）</translation>
    </message>
    <message>
        <source>Usage: %1 [OPTION]...
</source>
        <translation>用法：%1 [选项]...
</translation>
    </message>
    <message>
        <source>
Options:
</source>
        <translation>
选项：
</translation>
    </message>
    <message>
        <source>
Exit status:
  0  done (also after --help and --version)
  1  failed; the reason is on standard error
  2  bad usage
</source>
        <translation>
退出状态：
  0  完成（--help 和 --version 之后也是）
  1  失败；原因写在标准错误输出上
  2  用法不对
</translation>
    </message>
    <message>
        <source>cannot export progress: %1</source>
        <translation>无法导出复习数据：%1</translation>
    </message>
    <message>
        <source>蓝桔英语单词听读: children learn the English words of a textbook unit with the
word reader, the word list, the word-arrange game, the unit test and dictation;
the score report (成绩汇报) shows what every finished answer gave.
Without an option the program&apos;s window opens on the pack chosen last.

Files:
  $XDG_DATA_HOME/wordstudy/progress.sqlite   every finished answer (the progress store)
  $XDG_DATA_HOME/wordstudy/packs/NAME/       packs installed with wordpack install
  $XDG_CONFIG_HOME/wordstudy/wordstudy.conf  the pack chosen last; review_words=N, the
                                             words of one review (20 unless set)
  $XDG_CONFIG_HOME/wordstudy/server.conf     the class&apos;s school server (else /etc/xdg)
</source>
        <translation>蓝桔英语单词听读：孩子用单词听读、单词列表、单词排排看、单元测试和单词听写学习课本单元的
英语单词；成绩汇报显示每个做完的答案的结果。
不带选项时，程序的窗口打开上次选择的词库。

文件：
  $XDG_DATA_HOME/wordstudy/progress.sqlite   每个做完的答案（成绩记录）
  $XDG_DATA_HOME/wordstudy/packs/NAME/       用 wordpack install 安装的词库
  $XDG_CONFIG_HOME/wordstudy/wordstudy.conf  上次选择的词库；review_words=N：一次复习的
                                             单词数（默认 20）
  $XDG_CONFIG_HOME/wordstudy/server.conf     班级的学校服务器（否则在 /etc/xdg）
</translation>
    </message>
    <message>
        <source>write every learner&apos;s words with their review figures as CSV</source>
        <translation>把每个孩子的单词及其复习数据写成 CSV 文件</translation>
    </message>
    <message>
        <source>send the answers not yet on the class&apos;s server</source>
        <translation>把还没有发到班级服务器的答案发送出去</translation>
    </message>
    <message>
        <source>set up server.conf&apos;s class on the server (as PGUSER, its owner)</source>
        <translation>在服务器上建立 server.conf 的班级（以数据库所有者 PGUSER 的身份）</translation>
    </message>
    <message>
        <source>the class report as CSV (without FILE: its window)</source>
        <translation>把班级成绩写成 CSV 文件（不给 FILE：打开它的窗口）</translation>
    </message>
</context>
<context>
    <name>store</name>
    <message>
        <source>Cannot read the settings file &quot;%1&quot;: %2</source>
        <translation>无法读取设置文件“%1”。
%2</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; has no setting &quot;%2&quot;.</source>
        <translation>设置文件“%1”里没有设置项“%2”。</translation>
    </message>
    <message>
        <source>The settings file &quot;%1&quot; names no valid word database (&quot;%2&quot;).</source>
        <translation>设置文件“%1”指定的单词数据库无效（“%2”）。</translation>
    </message>
    <message>
        <source>The program is already running on the content folder &quot;%1&quot;.</source>
        <translation>它正在使用内容文件夹“%1”。</translation>
    </message>
    <message>
        <source>Cannot lock the content folder &quot;%1&quot;: %2</source>
        <translation>无法锁定内容文件夹“%1”。
%2</translation>
    </message>
    <message>
        <source>The database is damaged: table &apos;%1&apos; has no page map.</source>
        <translation>数据库已损坏：表“%1”没有页面表。</translation>
    </message>
    <message>
        <source>The database is damaged: table &apos;%1&apos; lies beyond the end of the file.</source>
        <translation>数据库已损坏：表“%1”超出了文件的末尾。</translation>
    </message>
    <message>
        <source>The Microsoft Jet database engine cannot find the input table or query &apos;%1&apos;.</source>
        <translation>数据库里找不到表或查询“%1”。</translation>
    </message>
    <message>
        <source>cannot read the columns of &apos;%1&apos;.</source>
        <translation>无法读取“%1”的列。</translation>
    </message>
    <message>
        <source>cannot start a query.</source>
        <translation>无法开始查询。</translation>
    </message>
    <message>
        <source>the query failed.</source>
        <translation>查询失败。</translation>
    </message>
    <message>
        <source>No value given for one or more required parameters (no column &quot;%1&quot;).</source>
        <translation>查询缺少参数（没有列“%1”）。</translation>
    </message>
    <message>
        <source>The database is damaged: the catalog lies beyond the end of the file.</source>
        <translation>数据库已损坏：目录超出了文件的末尾。</translation>
    </message>
    <message>
        <source>Could not find file.</source>
        <translation>找不到文件。</translation>
    </message>
    <message>
        <source>Unrecognized database format (no Jet database header).</source>
        <translation>无法识别的数据库格式（没有 Jet 数据库文件头）。</translation>
    </message>
    <message>
        <source>Unrecognized database format (not a Jet 4 database).</source>
        <translation>无法识别的数据库格式（不是 Jet 4 数据库）。</translation>
    </message>
    <message>
        <source>The database is damaged: its length of %1 bytes is not a whole number of 4096-byte pages.</source>
        <translation>数据库已损坏：它的长度 %1 字节不是 4096 字节页面的整数倍。</translation>
    </message>
    <message>
        <source>The database is damaged: page 2 is not the catalog&apos;s table definition.</source>
        <translation>数据库已损坏：第 2 页不是目录的表定义。</translation>
    </message>
    <message>
        <source>Not a valid password.</source>
        <translation>密码不对。</translation>
    </message>
    <message>
        <source>mdbtools cannot open the database.</source>
        <translation>mdbtools 无法打开数据库。</translation>
    </message>
    <message>
        <source>The database is damaged: its catalog cannot be read.</source>
        <translation>数据库已损坏：无法读取它的目录。</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>无法写入“%1”。
%2</translation>
    </message>
    <message>
        <source>Cannot open &quot;%1&quot;: %2</source>
        <translation>无法打开“%1”。
%2</translation>
    </message>
    <message>
        <source>Cannot read &quot;%1&quot;: %2</source>
        <translation>无法读取“%1”。
%2</translation>
    </message>
    <message>
        <source>Cannot rename &quot;%1&quot; to &quot;%2&quot;: %3</source>
        <translation>无法把“%1”改名为“%2”。
%3</translation>
    </message>
    <message>
        <source>%1: Invalid use of Null (column &quot;%2&quot;).</source>
        <translation>%1：列“%2”是空的。</translation>
    </message>
    <message>
        <source>%1: Type mismatch (column &quot;%2&quot; holds &quot;%3&quot;).</source>
        <translation>%1：类型不符（列“%2”里是“%3”）。</translation>
    </message>
    <message>
        <source>%1: Either BOF or EOF is True (table &quot;FeatureTable&quot; has no row).</source>
        <translation>%1：表“FeatureTable”没有任何行。</translation>
    </message>
    <message>
        <source>%1: Overflow (%2 words in book %3, unit %4).</source>
        <translation>%1：单词太多（第%3册 第%4单元有 %2 个单词）。</translation>
    </message>
    <message>
        <source>a pack name is one folder name of at most %1 bytes in UTF-8, not starting with a dot, without line breaks or control characters</source>
        <translation>词库名是一个文件夹名：UTF-8 编码最多 %1 个字节，不以点开头，不含换行或控制字符</translation>
    </message>
    <message>
        <source> (this one has %1)</source>
        <translation>（这个名字有 %1 个字节）</translation>
    </message>
    <message>
        <source>Cannot load the sound library %1: %2</source>
        <translation>无法加载声音库 %1。
%2</translation>
    </message>
    <message>
        <source>Item not found in this collection: no column &quot;%1&quot;.</source>
        <translation>找不到列“%1”。</translation>
    </message>
    <message>
        <source>%1: the table LJYWORD lacks the column Book, Unit or Section.</source>
        <translation>%1：表 LJYWORD 缺少 Book、Unit 或 Section 列。</translation>
    </message>
    <message>
        <source>no column &quot;%1&quot;.</source>
        <translation>没有列“%1”。</translation>
    </message>
    <message>
        <source>%1 has no %2</source>
        <translation>%1 里没有 %2</translation>
    </message>
</context>
</TS>
