<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<TS version="2.1" language="zh_CN" sourcelanguage="en">
<context>
    <name>wordpack</name>
    <message>
        <source>cannot read %1: %2</source>
        <translation>无法读取 %1：%2</translation>
    </message>
    <message>
        <source>cannot create the folder %1</source>
        <translation>无法创建文件夹 %1</translation>
    </message>
    <message>
        <source>%1 is not a folder</source>
        <translation>%1 不是文件夹</translation>
    </message>
    <message>
        <source>%1 has no word list (%2)</source>
        <translation>%1 里没有单词表（%2）</translation>
    </message>
    <message>
        <source>%1 has %2; keep only the one to pack</source>
        <translation>%1 里有 %2；只保留要打包的那一个</translation>
    </message>
    <message>
        <source> and </source>
        <translation> 和 </translation>
    </message>
    <message>
        <source>%1 already exists and is not an empty folder</source>
        <translation>%1 已经存在，而且不是空文件夹</translation>
    </message>
    <message>
        <source>the password must be 1 to 20 characters, without control characters</source>
        <translation>密码须为 1 到 20 个字符，不含控制字符</translation>
    </message>
    <message>
        <source>%1 was read as %2</source>
        <translation>%1 按 %2 读取</translation>
    </message>
    <message>
        <source>no application content: %1 is missing</source>
        <translation>没有程序内容：缺少 %1</translation>
    </message>
    <message>
        <source>the application content in %1 has no %2</source>
        <translation>%1 里的程序内容缺少 %2</translation>
    </message>
    <message>
        <source>word(s) without a picture</source>
        <translation>个单词没有图片</translation>
    </message>
    <message>
        <source>cannot write in %1: %2</source>
        <translation>无法在 %1 里写入：%2</translation>
    </message>
    <message>
        <source>word(s) spoken by the packer; add recordings for them later</source>
        <translation>个单词由打包程序朗读；以后请为它们补上录音</translation>
    </message>
    <message>
        <source>word(s) without a sound</source>
        <translation>个单词没有声音</translation>
    </message>
    <message>
        <source>cannot replace the empty folder %1</source>
        <translation>无法替换空文件夹 %1</translation>
    </message>
    <message>
        <source>cannot create %1</source>
        <translation>无法创建 %1</translation>
    </message>
    <message>
        <source>pictures</source>
        <translation>图片</translation>
    </message>
    <message>
        <source>%1: cannot be read here: no reader for .%2 pictures; save it as PNG or JPEG and build again</source>
        <translation>%1：这里无法读取：没有读取 .%2 图片的程序；请另存为 PNG 或 JPEG 后重新打包</translation>
    </message>
    <message>
        <source>sounds</source>
        <translation>声音</translation>
    </message>
    <message>
        <source>%1 differ only in letter case; %2 is used</source>
        <translation>%1 只有字母大小写不同；使用 %2</translation>
    </message>
    <message>
        <source>two or more %1 for &quot;%2&quot;: %3; %4 is used</source>
        <translation>“%2”有两个以上的%1：%3；使用 %4</translation>
    </message>
    <message>
        <source>warning: </source>
        <translation>警告：</translation>
    </message>
    <message>
        <source>warning: %1 %2:</source>
        <translation>警告：%1 %2：</translation>
    </message>
    <message>
        <source>  … and %1 more, all of them in %2</source>
        <translation>  …… 还有 %1 个，完整列表见 %2</translation>
    </message>
    <message>
        <source>Pictures: %1 converted, %2 copied, %3 missing.</source>
        <translation>图片：转换 %1 张，复制 %2 张，缺少 %3 张。</translation>
    </message>
    <message>
        <source>Sounds: %1 converted, %2 synthesised, %3 missing.</source>
        <translation>声音：转换 %1 个，合成 %2 个，缺少 %3 个。</translation>
    </message>
    <message>
        <source>%1 cannot be read (%2); the word gets the default picture</source>
        <translation>无法读取 %1（%2）；这个单词使用默认图片</translation>
    </message>
    <message>
        <source>it is not a drawing Qt SVG understands</source>
        <translation>它不是 Qt SVG 能识别的图画</translation>
    </message>
    <message>
        <source>%1: cannot be read here: %2; save it again as plain SVG or PNG (the word gets the default picture)</source>
        <translation>%1：这里无法读取：%2；请另存为普通 SVG 或 PNG（这个单词使用默认图片）</translation>
    </message>
    <message>
        <source>it could not be drawn</source>
        <translation>无法绘制</translation>
    </message>
    <message>
        <source>%1 is cut short; its lower part may be grey</source>
        <translation>%1 不完整；下半部分可能是灰色的</translation>
    </message>
    <message>
        <source>%1 is not a picture this packer can read; the word gets the default picture</source>
        <translation>%1 不是打包程序能读取的图片；这个单词使用默认图片</translation>
    </message>
    <message>
        <source>%1 is only %2 x %3 pixels, much smaller than the %4 x %5 picture box; it will look blurred</source>
        <translation>%1 只有 %2 × %3 像素，比 %4 × %5 的图片框小得多；显示出来会模糊</translation>
    </message>
    <message>
        <source>%1 is not a picture this packer can read (%2); the word gets the default picture</source>
        <translation>%1 不是打包程序能读取的图片（%2）；这个单词使用默认图片</translation>
    </message>
    <message>
        <source>%1 could not be converted (%2); the word gets the default picture</source>
        <translation>无法转换 %1（%2）；这个单词使用默认图片</translation>
    </message>
    <message>
        <source>the file is empty; the first line must name the columns</source>
        <translation>文件是空的；第一行须写出各列的名称</translation>
    </message>
    <message>
        <source>column %1 appears twice</source>
        <translation>列 %1 出现了两次</translation>
    </message>
    <message>
        <source>missing column %1</source>
        <translation>缺少列 %1</translation>
    </message>
    <message>
        <source>%1 fields, but the columns need %2</source>
        <translation>有 %1 个字段，但各列需要 %2 个</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a whole number from %3 to %4</source>
        <translation>%1“%2”不是 %3 到 %4 之间的整数</translation>
    </message>
    <message>
        <source>English &quot;%1&quot; cannot be a file name (it must not be empty, &quot;.&quot; or &quot;..&quot;, nor contain / or \)</source>
        <translation>英文“%1”不能作文件名（不能为空，不能是“.”或“..”，也不能含 / 或 \）</translation>
    </message>
    <message>
        <source>English is longer than %1 characters</source>
        <translation>英文超过 %1 个字符</translation>
    </message>
    <message>
        <source>Chinese is longer than %1 characters</source>
        <translation>中文超过 %1 个字符</translation>
    </message>
    <message>
        <source>book %1 unit %2 has more than %3 words; the program cannot show it</source>
        <translation>第 %1 册第 %2 单元超过 %3 个单词；程序无法显示</translation>
    </message>
    <message>
        <source>%1:%2: &quot;%3&quot; is already in book %4 unit %5 section %6, on line %7</source>
        <translation>%1:%2：“%3”已经在第 %4 册第 %5 单元第 %6 部分，第 %7 行</translation>
    </message>
    <message>
        <source>%1:%2: &quot;%3&quot; is also in book %4 unit %5 section %6, on line %7; both show one picture and play one sound</source>
        <translation>%1:%2：“%3”也在第 %4 册第 %5 单元第 %6 部分，第 %7 行；两处显示同一张图片，播放同一个声音</translation>
    </message>
    <message>
        <source>the list has no words</source>
        <translation>单词表里没有单词</translation>
    </message>
    <message>
        <source>%1:0: cannot read the file: %2</source>
        <translation>%1:0：无法读取文件：%2</translation>
    </message>
    <message>
        <source>no command given</source>
        <translation>没有给出命令</translation>
    </message>
    <message>
        <source>unknown command &quot;%1&quot;</source>
        <translation>未知的命令“%1”</translation>
    </message>
    <message>
        <source>--password needs a value</source>
        <translation>--password 需要一个值</translation>
    </message>
    <message>
        <source>the password must not be empty</source>
        <translation>密码不能为空</translation>
    </message>
    <message>
        <source>--fit needs cover, contain or auto</source>
        <translation>--fit 需要 cover、contain 或 auto</translation>
    </message>
    <message>
        <source>--voice needs a name</source>
        <translation>--voice 需要一个名字</translation>
    </message>
    <message>
        <source>unknown option &quot;%1&quot;</source>
        <translation>未知的选项“%1”</translation>
    </message>
    <message>
        <source>build needs SRC and OUT</source>
        <translation>build 需要 SRC 和 OUT</translation>
    </message>
    <message>
        <source>Packed %1 word(s) in %2 unit(s) into %3 (%4).
</source>
        <translation>已把 %1 个单词（%2 个单元）打包到 %3（%4）。
</translation>
    </message>
    <message>
        <source>unexpected &quot;%1&quot;</source>
        <translation>意外的“%1”</translation>
    </message>
    <message>
        <source>select needs OUT, --book and --unit</source>
        <translation>select 需要 OUT、--book 和 --unit</translation>
    </message>
    <message>
        <source>the book must be a number from 0 to 6</source>
        <translation>册须为 0 到 6 之间的数字</translation>
    </message>
    <message>
        <source>the unit must be a number from 0 to 32767</source>
        <translation>单元须为 0 到 32767 之间的数字</translation>
    </message>
    <message>
        <source>show needs OUT</source>
        <translation>show 需要 OUT</translation>
    </message>
    <message>
        <source>%1/%2 words, %3 pictures, %4 sounds</source>
        <translation>%1/%2 个单词，%3 张图片，%4 个声音</translation>
    </message>
    <message>
        <source>packing: %1% (%2 of %3 words, %4 pictures, %5 sounds)</source>
        <translation>正在打包：%1%（%3 个单词中的 %2 个，%4 张图片，%5 个声音）</translation>
    </message>
    <message>
        <source>error: %1</source>
        <translation>错误：%1</translation>
    </message>
    <message>
        <source>Nothing was written.</source>
        <translation>什么也没有写入。</translation>
    </message>
    <message>
        <source>The whole report: %1</source>
        <translation>完整报告：%1</translation>
    </message>
    <message>
        <source>%1 is not a spreadsheet file; save the list again from the spreadsheet program, or as words.csv</source>
        <translation>%1 不是电子表格文件；请在电子表格程序里重新保存这个表，或另存为 words.csv</translation>
    </message>
    <message>
        <source>%1 could not read %2%3; save the list again from the spreadsheet program, or as words.csv</source>
        <translation>%1 无法读取 %2%3；请在电子表格程序里重新保存这个表，或另存为 words.csv</translation>
    </message>
    <message>
        <source>the text is UTF-8, but the bytes %1 here are not; correct the line or save the list again as UTF-8</source>
        <translation>文本是 UTF-8，但这里的字节 %1 不是；请改正这一行，或把单词表重新存为 UTF-8</translation>
    </message>
    <message>
        <source>and %1 more places from here on where the bytes are not UTF-8</source>
        <translation>从这里往后还有 %1 处字节不是 UTF-8</translation>
    </message>
    <message>
        <source>English &quot;%1&quot; holds a tab, a line break or another control character; a word must be one line of text</source>
        <translation>英文“%1”里有制表符、换行或其他控制字符；一个单词须是一行文字</translation>
    </message>
    <message>
        <source>wordpack makes the content folder of the word study program from your own word list.

Usage:
  wordpack build SRC OUT [--password PW] [--fit cover|contain|auto] [--no-speak] [--voice NAME]
                         [--max-seconds N]
      SRC is a folder with the word list (words.tsv, words.csv, words.xlsx or words.ods)
      and a picture and a sound per word, named after the word: English.jpg (or .png,
      .webp, .svg, .bmp, .gif, .tif) and English.mp3 (or .wav, .ogg, .opus, .flac, or a
      phone&apos;s .m4a, .aac, .amr, .awb, .3gp); a phrase&apos;s final . ? ! may be left out of
      the names. Writes the content folder OUT, which must not exist yet or must be
      empty, with the whole report of the build in OUT/wordpack-report.txt.
      --password PW  1 to 20 characters that protect the databases; without it a
                     password is made up and kept in OUT/wordstudy.ini.
      --fit auto     clip art (a plain or transparent border, or a shape far from the
                     box&apos;s) is shown whole on white or its own border colour, a photo
                     fills the box (the default);
      --fit cover    every picture fills the 400 x 260 picture box, cut to fit;
      --fit contain  every picture is shown whole, the rest of the box filled.
      --speak-missing  words without a recording are spoken by the packer (the default);
      --no-speak       they stay silent.
      --voice NAME   the espeak-ng voice that speaks them (default en-gb).
      --max-seconds N  a word&apos;s sound is cut to its first N seconds after its silence
                     (1 to 30, default 6), with a warning naming the recording.
  wordpack select OUT --book B --unit U
      Makes the program study book B (0 to 6), unit U (0 to 32767) of the content
      folder OUT.
  wordpack show OUT
      Prints the book and unit the program will study and the words of its three
      sections: English, Chinese, Composition.
</source>
        <translation>wordpack 用你自己的单词表制作单词学习程序的内容文件夹。

用法：
  wordpack build SRC OUT [--password PW] [--fit cover|contain|auto] [--no-speak] [--voice NAME]
                         [--max-seconds N]
      SRC 是一个文件夹，里面有单词表（words.tsv、words.csv、words.xlsx 或 words.ods），
      以及每个单词的图片和声音，按单词命名：English.jpg（或 .png、.webp、.svg、.bmp、
      .gif、.tif）和 English.mp3（或 .wav、.ogg、.opus、.flac，或手机录的 .m4a、.aac、.amr、
      .awb、.3gp）；短语末尾的 . ? ! 在文件名里可以省去。写出内容文件夹 OUT（它须尚不
      存在或为空），打包的完整报告在 OUT/wordpack-report.txt。
      --password PW  保护数据库的 1 到 20 个字符；不给出时自动生成一个密码，
                     保存在 OUT/wordstudy.ini 里。
      --fit auto     剪贴画（边框单色或透明，或形状与图片框相差很大）完整显示在白色
                     或它自己的边框颜色上，照片填满图片框（默认）；
      --fit cover    每张图片都填满 400 x 260 的图片框，超出部分裁掉；
      --fit contain  每张图片都完整显示，图片框其余部分填色。
      --speak-missing  没有录音的单词由打包程序朗读（默认）；
      --no-speak       它们没有声音。
      --voice NAME   朗读用的 espeak-ng 语音（默认 en-gb）。
      --max-seconds N  去掉静音后，单词的声音只保留前 N 秒（1 到 30，默认 6），
                     并有一条警告写出是哪个录音。
  wordpack select OUT --book B --unit U
      让程序学习内容文件夹 OUT 的第 B 册（0 到 6）第 U 单元（0 到 32767）。
  wordpack show OUT
      显示程序将学习的册和单元，以及它三个部分的单词：英文、中文、Composition。
</translation>
    </message>
    <message>
        <source>  wordpack --help
      Prints this text.
  wordpack --version
      Prints the version.
  --quiet (or -q), with any command
      No progress, notes or summary: only warnings and errors, for scripts.

Exit status: 0 done, 1 failed (the reason on standard error, each line starting
with &quot;wordpack:&quot;), 2 bad usage.

The word list is a table saved from a spreadsheet (tab-separated text, comma-separated
text in UTF-8 or GBK, or the spreadsheet file itself). Its first line names the columns,
in any order:
  Book         0 to 6 (0 is the preparatory book)
  Unit         0 to 32767: the unit in the book
  Section      1, 2 or 3 (the reader&apos;s three sections)
  Composition  0 for a word the game may use, another number (to 32767) for a phrase
  English      the word; also the name of its picture and sound files
  Chinese      its meaning
Other columns are ignored. A unit holds at most 32767 words. Put an app folder
(appvoice/, AppPics/, Pics/ljy.jpg) into SRC to use your own application content.
</source>
        <translation>  wordpack --help
      显示这段说明。
  wordpack --version
      显示版本。
  --quiet（或 -q），可用于任何命令
      不显示进度、说明和总结：只显示警告和错误，供脚本使用。

退出状态：0 完成，1 失败（原因写在标准错误上，每行以“wordpack:”开头），2 用法错误。

单词表是从电子表格保存的表格（制表符分隔的文本、UTF-8 或 GBK 的逗号分隔文本，
或电子表格文件本身）。第一行写出各列的名称，顺序不限：
  Book         0 到 6（0 是预备册）
  Unit         0 到 32767：册里的单元
  Section      1、2 或 3（阅读界面的三个部分）
  Composition  0 表示游戏可以用的单词，其他数字（到 32767）表示短语
  English      单词；也是它的图片和声音文件的名字
  Chinese      它的中文意思
其他列不读。一个单元最多 32767 个单词。在 SRC 里放一个 app 文件夹
（appvoice/、AppPics/、Pics/ljy.jpg）可以使用你自己的程序内容。
</translation>
    </message>
    <message>
        <source>--max-seconds needs a whole number of seconds from 1 to %1</source>
        <translation>--max-seconds 需要 1 到 %1 之间的整秒数</translation>
    </message>
    <message>
        <source>--name needs a value</source>
        <translation>--name 需要一个值</translation>
    </message>
    <message>
        <source>&quot;%1&quot; cannot be a pack name: %2</source>
        <translation>“%1”不能作词库名：%2</translation>
    </message>
    <message>
        <source>install needs OUT</source>
        <translation>install 需要 OUT</translation>
    </message>
    <message>
        <source>list takes no arguments</source>
        <translation>list 不带参数</translation>
    </message>
    <message>
        <source>%1 is cut short; the recording may stop early</source>
        <translation>%1 不完整；录音可能提前结束</translation>
    </message>
    <message>
        <source>%1 is not a sound this packer can read (not MP3)</source>
        <translation>%1 不是打包程序能读取的声音（不是 MP3）</translation>
    </message>
    <message>
        <source>%1 is not a sound this packer can read (%2)</source>
        <translation>%1 不是打包程序能读取的声音（%2）</translation>
    </message>
    <message>
        <source>%1 is not a sound this packer can read (%2 Hz, %3 channels)</source>
        <translation>%1 不是打包程序能读取的声音（%2 Hz，%3 个声道）</translation>
    </message>
    <message>
        <source>%1 holds nothing but silence</source>
        <translation>%1 里只有静音</translation>
    </message>
    <message>
        <source>%1 is longer than %2 s after its silence is cut; only its first %2 s are packed</source>
        <translation>%1 去掉静音后长于 %2 秒；只打包它的前 %2 秒</translation>
    </message>
    <message>
        <source>espeak-ng could not start (is espeak-ng-data installed?)</source>
        <translation>espeak-ng 无法启动（安装了 espeak-ng-data 吗？）</translation>
    </message>
    <message>
        <source>espeak-ng has no voice &quot;%1&quot; (espeak-ng --voices lists them)</source>
        <translation>espeak-ng 没有语音“%1”（espeak-ng --voices 列出所有语音）</translation>
    </message>
    <message>
        <source>%1 needs %2 to be read; install the Debian package %3, or save the list from the spreadsheet as words.csv</source>
        <translation>读取 %1 需要 %2；请安装 Debian 软件包 %3，或在电子表格里把单词表另存为 words.csv</translation>
    </message>
    <message>
        <source>cannot make a temporary folder: %1</source>
        <translation>无法创建临时文件夹：%1</translation>
    </message>
    <message>
        <source>cannot start %1: %2</source>
        <translation>无法启动 %1：%2</translation>
    </message>
    <message>
        <source>%1 did not finish converting %2</source>
        <translation>%1 没有转换完 %2</translation>
    </message>
    <message>
        <source>the text is neither UTF-8 nor GB18030</source>
        <translation>文本既不是 UTF-8 也不是 GB18030</translation>
    </message>
    <message>
        <source>the text is not UTF-8 (save the list as UTF-8 or Unicode text)</source>
        <translation>文本不是 UTF-8（请把单词表存为 UTF-8 或 Unicode 文本）</translation>
    </message>
    <message>
        <source>text after the closing quote of a cell</source>
        <translation>单元格的后引号后面还有文字</translation>
    </message>
    <message>
        <source>a quote inside a cell that does not start with one</source>
        <translation>不以引号开头的单元格里有引号</translation>
    </message>
    <message>
        <source>a quoted cell is not closed</source>
        <translation>带引号的单元格没有结束</translation>
    </message>
    <message>
        <source>%1: no word</source>
        <translation>%1：没有对应的单词</translation>
    </message>
    <message>
        <source>%1: no word; did you mean %2?</source>
        <translation>%1：没有对应的单词；是不是 %2？</translation>
    </message>
    <message>
        <source>it holds no sound FFmpeg can decode</source>
        <translation>其中没有 FFmpeg 能解码的声音</translation>
    </message>
    <message>
        <source>it has no sample rate or channels</source>
        <translation>没有采样率或声道</translation>
    </message>
    <message>
        <source>its samples cannot be converted</source>
        <translation>其采样无法转换</translation>
    </message>
    <message>
        <source>%1 is %2 x %3 pixels, more than the packer decodes (at most %4 MB in memory); save it smaller (the word gets the default picture)</source>
        <translation>%1 有 %2 x %3 像素，超过打包程序能解码的大小（内存中最多 %4 MB）；请另存为较小的图片（该单词使用默认图片）</translation>
    </message>
    <message>
        <source>%1 names files outside itself (%2); they are not read, the drawing is packed without them</source>
        <translation>%1 引用了它以外的文件（%2）；这些文件不会被读取，图画不含它们打包</translation>
    </message>
    <message>
        <source>it unpacks to more than %1 MB</source>
        <translation>解压后超过 %1 MB</translation>
    </message>
    <message>
        <source>its compressed data is damaged</source>
        <translation>其压缩数据已损坏</translation>
    </message>
    <message>
        <source>it is larger than %1 MB</source>
        <translation>它大于 %1 MB</translation>
    </message>
    <message>
        <source>it declares entities, which the packer does not read</source>
        <translation>它声明了实体，打包程序不读取实体</translation>
    </message>
    <message>
        <source>%1:%2: &quot;%3&quot; has no Chinese; dictation shows it without a meaning and the unit test leaves it out</source>
        <translation>%1:%2：“%3”没有中文；听写时不显示词义，单元测试不考这个单词</translation>
    </message>
    <message>
        <source>  wordpack install OUT [--name NAME] [--replace]
      Copies the content folder OUT into your packs folder
      ($XDG_DATA_HOME/wordstudy/packs/NAME, NAME the folder&apos;s own name unless
      given), where the program offers it in &quot;选择词库&quot;. An installed pack of
      that name is replaced only with --replace. With --system (as root) it goes
      where the program finds it for every account instead
      (the first folder of $XDG_DATA_DIRS, /usr/local/share, + /wordstudy/packs).
  wordpack list
      Lists the installed packs with their books, units and word counts, yours
      first, then those installed for every account.
</source>
        <translation>  wordpack install OUT [--name NAME] [--replace]
      把内容文件夹 OUT 复制到你的词库文件夹
      （$XDG_DATA_HOME/wordstudy/packs/NAME；不给 NAME 时用文件夹自己的名字），
      程序在“选择词库”里列出它。同名的已安装词库只有加上 --replace 才会被替换。
      加上 --system（以 root 身份）时，它装到每个账户的程序都能找到的地方
      （$XDG_DATA_DIRS 的第一个文件夹，默认 /usr/local/share，加上 /wordstudy/packs）。
  wordpack list
      列出已安装的词库及其各册、各单元和单词数，先列你自己的，
      再列为每个账户安装的。
</translation>
    </message>
    <message>
        <source>warning: %1 is no plain file and was not copied</source>
        <translation>警告：%1 不是普通文件，没有复制</translation>
    </message>
    <message>
        <source>Installed %1</source>
        <translation>已安装到 %1</translation>
    </message>
    <message>
        <source>No packs installed in %1.</source>
        <translation>%1 里没有安装词库。</translation>
    </message>
    <message>
        <source>%1 (for every account)</source>
        <translation>%1（为每个账户安装）</translation>
    </message>
    <message>
        <source>Unit %1 (1 word)</source>
        <translation>第%1单元（1 个单词）</translation>
    </message>
    <message>
        <source>Unit %1 (%2 words)</source>
        <translation>第%1单元（%2 个单词）</translation>
    </message>
    <message>
        <source>Book %1: %2</source>
        <translation>第%1册：%2</translation>
    </message>
    <message>
        <source>, </source>
        <translation>，</translation>
    </message>
    <message>
        <source>Try &quot;wordpack --help&quot; for more information.</source>
        <translation>运行“wordpack --help”查看更多说明。</translation>
    </message>
    <message>
        <source>%1 needs a value</source>
        <translation>%1 需要一个值</translation>
    </message>
    <message>
        <source>%1 takes no option %2</source>
        <translation>%1 不接受选项 %2</translation>
    </message>
    <message>
        <source>error: book %1 unit %2 has no words in %3; nothing was changed.</source>
        <translation>错误：%3 里的第%1册 第%2单元没有单词；什么也没有改变。</translation>
    </message>
    <message>
        <source>Book %1, Unit %2</source>
        <translation>第%1册，第%2单元</translation>
    </message>
    <message>
        <source>Section %1</source>
        <translation>第%1部分</translation>
    </message>
    <message>
        <source>&quot;%1&quot; takes longer than %2 s to say; only its first %2 s are packed</source>
        <translation>“%1”读出来超过 %2 秒；只打包了前 %2 秒</translation>
    </message>
    <message>
        <source>none of its data could be decoded</source>
        <translation>其中的数据都无法解码</translation>
    </message>
</context>
</TS>
