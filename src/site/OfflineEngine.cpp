/*
 * Supplies the three texts of the one-page quiz: a script, its style sheet and the markup it draws
 * into. On load the script binds the retry link and shows the start view; starting leads to
 * questionView, and each click, Enter or time-out goes through kaitou to hantei, which counts it
 * and shows the next question or the result. The counts in state and the quiz's globals, such as
 * Qz, Ans and EndQ_N, drive every step. Those globals are read when a view runs, so they must
 * exist by the load event. The ids, form names and classes used here must agree across all three
 * texts.
 */
#include "OfflineEngine.h"

#include "AppIdentity.h"

using namespace Qt::Literals::StringLiterals;

// The words, controls and rules are those of the site's pages (main.html,
// Quiz.html, score.html, end.html and the judging in data.js). Where the
// site leans on frames and page loads, the engine keeps one state and
// redraws one view. A draw takes one step whatever the pool: the questions
// not yet asked stand in a list, and the one drawn is swapped out.
QString OfflineEngine::script()
{
    // questionView clears kaitou_F and kaitou sets it again before judging, so input outside an
    // open question is ignored. The countdown starts after show(), because show() stops a running
    // timer. With Max_T at 10 the first tick swaps ctImg9; the tenth swaps ctImg0 and passes -2,
    // which counts as wrong. Dom shuffles only the displayed order: data-choice keeps the index in
    // Ans, where 0 is right. A question with one entry in Ans is a written one, compared exactly.
    // For 3 right of 4, x is 7.5: 75 percent, rank 3, eight blue marks and two pink.
    return uR"JS((function(){
var state={trueA:0,falseA:0,tf:-1,t_ans:"",start_t:0,used:[]};
var remaining=[],qN=-1,Dom=[],kaitou_F=1,limit=0,timer=null;
window.score=state;
function view(){return document.getElementById("main");}
function image(name){return Object.prototype.hasOwnProperty.call(offlineImages,name)?offlineImages[name]:name;}
function attribute(text){return String(text).replace(/&/g,"&amp;").replace(/'/g,"&#39;").replace(/"/g,"&quot;").replace(/</g,"&lt;");}
function answered(){return state.trueA+state.falseA;}
function stopTimer(){if(timer!==null){clearInterval(timer);timer=null;}}
function show(name,html){
  stopTimer();
  document.body.setAttribute("data-view",name);
  view().innerHTML=html;
  window.scrollTo(0,0);
}
function showScore(){
  var f=document.scoreN;
  f.seikai.value=state.trueA;
  f.huseikai.value=state.falseA;
  f.ritu.value=answered()==0?0:state.trueA/answered()*100;
}
function framed(inner,width){
  return "<CENTER><TABLE class='sheet' width="+width+"><TR BGCOLOR='#FFFFFF'><TD BGCOLOR='#FFFFFF' ALIGN='center'>"+
    "<TABLE class='inner' width=85%><TR BGCOLOR='#FFFFFF'><TD BGCOLOR='#FFFFFF'><BR>"+inner+"</TD></TR></TABLE></TD></TR></TABLE></CENTER>";
}
// A page that embeds the quiz (a learning platform's package) listens
// through window.quizListener; the quiz plays the same without one, and a
// listener's fault never stops it.
function tell(name,detail){
  var listener=window.quizListener;
  if(!listener||typeof listener[name]!="function")return;
  try{listener[name](detail);}catch(e){}
}
function backLink(text){return "<A HREF='"+attribute(B_pass)+"' target='_self'>"+text+"</A>";}

function startView(){
  stopTimer();
  kaitou_F=1;
  state.trueA=state.falseA=0;
  state.tf=-1;
  state.t_ans="";
  state.used=[];
  remaining=[];
  showScore();
  var html="<CENTER><BR>注意：クイズ中にブラウザのリロードボタンを押すと、初期化されます。<BR>"+
    "またブラウザの「戻る」ボタンは使用しないで下さい。<BR><BR>"+
    "＊変な状態になってしまった場合は「やり直し」をクリックして下さい。<BR><BR>"+
    "++++++クイズ設定++++++<BR><BR>"+
    "問題数： <B>"+EndQ_N+"</B>　問"+
    "<BR><BR>時間制限　"+(timeC==1?"<B>あり</B><BR>(制限時間：1問<B>"+Max_T+"</B>秒)":"<B>なし</B>")+
    "<BR><BR>+++++++++++++++++++++<BR><BR>"+
    "<A HREF='#' id='start'>クイズの開始</A><BR><BR>"+backLink("もどる")+"</CENTER><BR><BR>"+
    "<TABLE width=100%><TR><TD ALIGN='right'>"+offlineTitle+"</TD></TR></TABLE>";
  show("start",html);
  document.getElementById("start").onclick=function(e){
    e.preventDefault();
    state.start_t=new Date().getTime();
    questionView();
  };
}

function report(){
  if(ans==0){
    if(state.tf==0)return "<B><FONT SIZE='6' COLOR='#FF0000'>×</B>　不正解　</FONT>正解は　<FONT COLOR='#FF0000'>"+state.t_ans+"</FONT><BR><BR>";
    if(state.tf==1)return "<B><FONT SIZE='6' COLOR='#0000FF'>○</B>　正解</FONT><BR><BR>";
  }else if(ans==1){
    if(state.tf==0)return "<B><FONT SIZE='6' COLOR='#FF0000'>×</B>　不正解</FONT><BR><BR>";
    if(state.tf==1)return "<B><FONT SIZE='6' COLOR='#0000FF'>○</B>　正解</FONT><BR><BR>";
  }
  return "";
}

function draw(){
  if(remaining.length==0){
    for(var i=0;i<Qz.length;i++)remaining.push(i);
  }
  var j=Math.floor(Math.random()*remaining.length);
  var q=remaining[j];
  remaining[j]=remaining[remaining.length-1];
  remaining.pop();
  return q;
}

function shuffled(n){
  var order=[];
  for(var i=0;i<n;i++)order.push(i);
  for(var k=n-1;k>0;k--){
    var j=Math.floor(Math.random()*(k+1));
    var t=order[k];order[k]=order[j];order[j]=t;
  }
  return order;
}

function questionView(){
  if(answered()>=EndQ_N)return resultView();
  qN=draw();
  state.used[answered()]=qN;
  Dom=Ans[qN].length>1?shuffled(Ans[qN].length):[0];
  window.qN=qN;
  window.Dom=Dom.slice();
  kaitou_F=0;
  limit=Max_T;
  var html=report()+"第 "+(answered()+1)+" 問<BR><BR>"+Qz[qN]+"<BR><BR>";
  if(Ans[qN].length==1){
    html+="　<INPUT TYPE='text' VALUE='' NAME='ansF' aria-label='解答'>　<INPUT TYPE='button' VALUE='解答' data-choice='-1'><BR><BR>";
  }else{
    for(var i=0;i<Ans[qN].length;i++){
      html+="　"+(i+1)+".　<INPUT TYPE='button' VALUE='解答' data-choice='"+Dom[i]+"'>　"+Ans[qN][Dom[i]]+"<BR><BR>";
    }
    html+="<BR>";
  }
  if(timeC==1){
    html+="<B><FONT COLOR='#FF0000'>残り時間</FONT></B><BR><BR>　";
    for(var k=0;k<Max_T;k++)html+="<IMG SRC='"+attribute(image(imgN))+"' NAME='ctImg"+k+"' alt=''>";
    html+="<BR><BR><BR>";
  }
  show("question",framed("<form name='mainF' onsubmit='return false'>"+html+"</form>","60%"));
  var buttons=view().querySelectorAll("input[type=button]");
  for(var b=0;b<buttons.length;b++){
    buttons[b].onclick=function(){kaitou(Number(this.getAttribute("data-choice")));};
  }
  var field=document.mainF.ansF;
  if(field){
    field.onkeydown=function(e){if(e.key=="Enter"){e.preventDefault();kaitou(-1);}};
  }
  if(timeC==1)timer=setInterval(tim,1000);
}

function tim(){
  if(limit<=0)return;
  limit--;
  var img=view().querySelector("img[name='ctImg"+limit+"']");
  if(img)img.src=image(imgN2);
  if(limit<=0)kaitou(-2);
}

// One answer per question: a double click, or a click with the time-out,
// counts once. x is the choice's place in the question (0 is right), -1 the
// written answer and -2 the time running out.
function kaitou(x){
  if(kaitou_F==1)return;
  kaitou_F=1;
  stopTimer();
  hantei(x);
}

function hantei(x){
  var written=Ans[qN].length==1;
  var typed=x==-1?document.mainF.ansF.value:"";
  var right=x==0||(x==-1&&typed==Ans[qN][0]);
  tell("answered",{question:qN,written:written,choice:x,typed:typed,right:right,correct:Ans[qN][0]});
  if(right){
    state.trueA++;
    state.tf=1;
  }else{
    state.falseA++;
    state.tf=0;
    state.t_ans=Ans[qN][0];
  }
  showScore();
  if(answered()>=EndQ_N)resultView();
  else questionView();
}

function resultView(){
  if(answered()==0)return startView();
  var x=state.trueA/answered()*10;
  var i,html=report();
  var blue=function(){return "<FONT COLOR='#8080FF'>"+tM+"</FONT>";};
  var pink=function(){return "<FONT COLOR='#FF80FF'>"+tM+"</FONT>";};
  html+="　-----おつかれさまでした。<BR><BR><CENTER>----貴方の最終スコア----<BR><BR>全 <B>"+answered()+"</B> 問中<BR></CENTER><BR>正解数： <B>"+state.trueA+"</B>　問<BR><BR>";
  for(i=0;i<state.trueA;i++)html+=blue();
  for(i=0;i<state.falseA;i++)html+=fM;
  html+="<BR><BR>不正解数： <B>"+state.falseA+"</B>　問<BR><BR>";
  for(i=0;i<state.falseA;i++)html+=pink();
  for(i=0;i<state.trueA;i++)html+=fM;
  html+="<BR><BR>正解率： <B>"+x*10+"</B> ％<BR><BR>";
  for(i=0;i<Math.round(x);i++)html+=blue();
  for(i=0;i<10-Math.round(x);i++)html+=pink();
  html+="<BR><BR>所要時間：　<B>"+(new Date().getTime()-state.start_t)/1000+"</B>　秒";
  html+="<BR><BR>"+msg;
  var rank=x==10?0:x>=9?1:x>=8?2:x>=7?3:x>=6?4:x>=5?5:x>=4?6:x>=3?7:x>=2?8:x>=1?9:10;
  html+=comment[rank]+msg2;
  html+="<BR><BR><BR><CENTER><A HREF='#' id='again'>もう１回！</A>　／　"+backLink("もうやめる")+"<BR><BR><BR></CENTER>";
  show("result",framed(html,"60%"));
  tell("finished",{right:state.trueA,wrong:state.falseA});
  document.getElementById("again").onclick=function(e){e.preventDefault();startView();};
}

window.addEventListener("load",function(){
  document.getElementById("yarinaoshi").onclick=function(e){e.preventDefault();startView();};
  startView();
});
})();
)JS"_s;
}

// The rules reach the page through names used elsewhere: #score is the block in body(), while
// table.sheet and table.inner are the two nested tables that framed() in the script builds around
// questions and results. Renaming one side alone drops the styling without an error.
QString OfflineEngine::style()
{
    // framed() sets its widths as HTML attributes, 60% outside and 85% inside, and style rules
    // take precedence over such attributes. That is how a window of 600px or less gets 100% and
    // 95% without the script knowing. The 4.5em likewise overrides the SIZE of the score fields.
    // Long unbroken words in a question wrap instead of widening the page.
    return u"body{margin:8px;overflow-wrap:anywhere}"
           u"#score{margin-top:16px;padding:8px 0;border-top:1px solid #C0C0E0;background:#FFFFFF;text-align:center}"
           u"#score input{width:4.5em}"
           u"img{max-width:100%}"
           u"@media (max-width:600px){table.sheet{width:100%}table.inner{width:95%}}"_s;
}

// The score line stands outside #main because show() replaces everything inside #main with each
// view. The fields and the retry link therefore survive every redraw, and the click handler bound
// once at load keeps working.
QString OfflineEngine::body()
{
    // showScore() finds the fields as document.scoreN.seikai, huseikai and ritu, and the load
    // handler looks up yarinaoshi by id, so these names are part of the script's contract.
    // Returning false from onsubmit keeps Enter in a score field from submitting the form, which
    // would reload the page and lose the running quiz.
    return u"<DIV id=\"main\"></DIV>\r\n"
           u"<DIV id=\"score\"><FORM NAME=\"scoreN\" onsubmit=\"return false\">"
           u"正解：<INPUT NAME=\"seikai\" TYPE=\"text\" SIZE=\"2\" aria-label=\"正解\">\u3000問"
           u"\u3000不正解：<INPUT NAME=\"huseikai\" TYPE=\"text\" SIZE=\"2\" aria-label=\"不正解\">\u3000問"
           u"\u3000正解率：<INPUT NAME=\"ritu\" TYPE=\"text\" SIZE=\"3\" aria-label=\"正解率\">\u3000％"
           u"\u3000<A HREF=\"#\" id=\"yarinaoshi\">やり直し</A></FORM></DIV>"_s;
}
